/*
 * Checks the easing curves the widgets use, then the Tween that runs a value along such a curve.
 * The curve tests sample Evaluate between 0 and 1 for known values, range and direction. The Tween
 * tests call start, then advance by steps of various lengths, and require the value to land
 * exactly on the end.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Tween.h"

using namespace engine;

namespace {

using Ease = EasingFunction::Ease;

// Easing from 0 to 1 makes the result the eased fraction itself, so curves can be compared without
// scaling.
float Shape(Ease ease, float t)
{
    return EasingFunction::Evaluate(ease, 0.0f, 1.0f, t);
}

// The widgets' curves, at values they gave before they joined the easing library: a floating
// number, a counter or a camera glide that moved differently would show it.
TEST(Easing, TheWidgetsCurvesKeepTheirValues)
{
    struct Case {
        Ease ease;
        float t, value;
    };
    // For example, EaseOutCubic at 0.25 is 1 - 0.75^3 = 0.578125. EaseOutBack is above 1 by the
    // halfway point, which is its overshoot.
    for (Case c : {Case{Ease::Linear, 0.1f, 0.100000001f}, Case{Ease::Linear, 0.8f, 0.800000012f},
                   Case{Ease::EaseOutCubic, 0.1f, 0.271000087f}, Case{Ease::EaseOutCubic, 0.25f, 0.578125f},
                   Case{Ease::EaseOutCubic, 0.8f, 0.991999984f}, Case{Ease::EaseOutBack, 0.1f, 0.40882808f},
                   Case{Ease::EaseOutBack, 0.5f, 1.08769751f}, Case{Ease::EaseOutBack, 0.8f, 1.04645061f},
                   Case{Ease::EaseInOutSine, 0.1f, 0.02447173f}, Case{Ease::EaseInOutSine, 0.25f, 0.146446615f},
                   Case{Ease::EaseInOutSine, 0.5f, 0.5f}, Case{Ease::EaseInOutSine, 0.8f, 0.904508531f}}) {
        EXPECT_NEAR(Shape(c.ease, c.t), c.value, 1e-6f) << int(c.ease) << " at " << c.t;
    }
}

TEST(Easing, TheWidgetsCurvesStartAtZeroEndAtOneAndOnlyThePopPassesIt)
{
    struct Case {
        Ease ease;
        float lowest, highest; // the range the curve may visit on the way
    };
    for (Case c : {Case{Ease::Linear, 0.0f, 1.0f}, Case{Ease::EaseOutCubic, 0.0f, 1.0f},
                   Case{Ease::EaseInOutSine, 0.0f, 1.0f}, Case{Ease::EaseOutBack, 0.0f, 1.11f}}) {
        SCOPED_TRACE(int(c.ease));
        EXPECT_NEAR(Shape(c.ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(Shape(c.ease, 1.0f), 1.0f, 1e-6f);
        float peak = 0.0f;
        // Steps of a hundredth with both ends included, fine enough to catch the overshoot near
        // its top.
        for (int i = 0; i <= 100; ++i) {
            float v = Shape(c.ease, float(i) / 100.0f);
            EXPECT_GE(v, c.lowest - 1e-6f);
            EXPECT_LE(v, c.highest);
            peak = std::max(peak, v);
        }
        // The pop passes its end; the others never do.
        if (c.ease == Ease::EaseOutBack) {
            EXPECT_GT(peak, 1.05f);
        }
    }
}

TEST(Easing, TheCurvesThatNeverPassTheirEndOnlyClimb)
{
    // EaseOutBack is left out because it falls back to 1 after its overshoot. The comparison is
    // strict, so a flat stretch fails as well.
    for (Ease ease : {Ease::Linear, Ease::EaseOutCubic, Ease::EaseInOutSine}) {
        float last = 0.0f;
        for (int i = 1; i <= 100; ++i) {
            float v = Shape(ease, float(i) / 100.0f);
            EXPECT_GT(v, last) << int(ease) << " at " << i;
            last = v;
        }
    }
}

// The step lengths don't divide the 1.2 seconds evenly: it takes 29 steps at 24 fps, 2 at one
// second and 1 at thirty. The end is compared exactly, so the overshoot in time must not show in
// the value.
TEST(TweenTest, RunsFromItsStartAndLandsExactlyOnItsEndHoweverLongTheSteps)
{
    struct Case {
        const char* clock;
        float step;
    };
    // 24 frames a second, one frame a second (a focus session), and a step far past the end.
    for (Case c : {Case{"24 fps", 1.0f / 24.0f}, Case{"1 fps", 1.0f}, Case{"one long stall", 30.0f}}) {
        SCOPED_TRACE(c.clock);
        Tween t;
        t.start(2.0f, -0.7f, 1.2f, Ease::EaseOutCubic);
        EXPECT_TRUE(t.running());
        EXPECT_EQ(t.value(), 2.0f);
        float last = t.value();
        int steps = 0;
        while (t.running() && steps < 1000) {
            float v = t.advance(c.step);
            // The tween runs down from 2 to -0.7, so no step may raise the value.
            EXPECT_LE(v, last) << "heads one way only";
            last = v;
            ++steps;
        }
        EXPECT_FALSE(t.running());
        EXPECT_EQ(t.value(), -0.7f);
        EXPECT_EQ(t.progress(), 1.0f);
    }
}

TEST(TweenTest, ZeroDurationAndFinishLandAtOnceAndNegativeStepsDoNotRewind)
{
    Tween t;
    t.start(0.0f, 5.0f, 0.0f);
    EXPECT_EQ(t.value(), 5.0f);
    // Accepts a zero-length tween that has stopped already, or one that still runs but stays at 5
    // when advanced by nothing.
    EXPECT_FALSE(t.running() && t.advance(0.0f) != 5.0f);

    t.start(0.0f, 10.0f, 1.0f, Ease::Linear);
    EXPECT_FLOAT_EQ(t.advance(0.5f), 5.0f);
    // Had the negative step counted, 0.1 seconds would have passed and the value would be 1.
    EXPECT_FLOAT_EQ(t.advance(-0.4f), 5.0f);
    t.finish();
    EXPECT_FALSE(t.running());
    EXPECT_EQ(t.value(), 10.0f);
}

} // namespace
