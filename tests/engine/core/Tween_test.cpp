/*
 * Checks the easing curves and the Tween that moves one float along them. The caller drives a
 * Tween: start sets both ends, the duration and the curve, and each advance adds a time step and
 * returns the new value until running turns false.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Tween.h"

using namespace engine;

namespace {

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndHoldsItsInputToTheRange)
{
    struct Case {
        TweenEase ease;
        float lowest, highest; // the range the curve may visit on the way
    };
    // The upper limit of 1.11 leaves OutBack room to overshoot its end.
    for (Case c : {Case{TweenEase::Linear, 0.0f, 1.0f}, Case{TweenEase::OutCubic, 0.0f, 1.0f},
                   Case{TweenEase::InOutSine, 0.0f, 1.0f}, Case{TweenEase::OutBack, 0.0f, 1.11f}}) {
        SCOPED_TRACE(int(c.ease));
        EXPECT_NEAR(easeValue(c.ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(easeValue(c.ease, 1.0f), 1.0f, 1e-6f);
        // Input outside 0 to 1 is held to the nearer end, so the results must be equal to the bit.
        EXPECT_EQ(easeValue(c.ease, -3.0f), easeValue(c.ease, 0.0f));
        EXPECT_EQ(easeValue(c.ease, 7.0f), easeValue(c.ease, 1.0f));
        float peak = 0.0f;
        for (int i = 0; i <= 100; ++i) {
            float v = easeValue(c.ease, float(i) / 100.0f);
            EXPECT_GE(v, c.lowest - 1e-6f);
            EXPECT_LE(v, c.highest);
            peak = std::max(peak, v);
        }
        // The pop passes its end; the others never do.
        if (c.ease == TweenEase::OutBack) {
            EXPECT_GT(peak, 1.05f);
        }
    }
}

TEST(Easing, TheCurvesThatNeverPassTheirEndOnlyClimb)
{
    for (TweenEase ease : {TweenEase::Linear, TweenEase::OutCubic, TweenEase::InOutSine}) {
        float last = 0.0f;
        for (int i = 1; i <= 100; ++i) {
            float v = easeValue(ease, float(i) / 100.0f);
            // Strictly greater, so a flat stretch fails as well as a dip.
            EXPECT_GT(v, last) << int(ease) << " at " << i;
            last = v;
        }
    }
}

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
        t.start(2.0f, -0.7f, 1.2f, TweenEase::OutCubic);
        EXPECT_TRUE(t.running());
        EXPECT_EQ(t.value(), 2.0f);
        float last = t.value();
        int steps = 0;
        // A duration of 1.2 s takes 29 steps at 24 fps, two at 1 fps and one for the stall; the
        // bound of 1000 keeps a tween that does not end from hanging the test.
        while (t.running() && steps < 1000) {
            float v = t.advance(c.step);
            EXPECT_LE(v, last) << "heads one way only";
            last = v;
            ++steps;
        }
        EXPECT_FALSE(t.running());
        // Exact comparison: the last step must give the end value itself, not an interpolation
        // that rounding could put beside it.
        EXPECT_EQ(t.value(), -0.7f);
        EXPECT_EQ(t.progress(), 1.0f);
    }
}

TEST(TweenTest, ZeroDurationAndFinishLandAtOnceAndNegativeStepsDoNotRewind)
{
    Tween t;
    t.start(0.0f, 5.0f, 0.0f);
    EXPECT_EQ(t.value(), 5.0f);
    EXPECT_FALSE(t.running() && t.advance(0.0f) != 5.0f);

    t.start(0.0f, 10.0f, 1.0f, TweenEase::Linear);
    EXPECT_FLOAT_EQ(t.advance(0.5f), 5.0f);
    // A step back that counted would give 1 here.
    EXPECT_FLOAT_EQ(t.advance(-0.4f), 5.0f);
    t.finish();
    EXPECT_FALSE(t.running());
    EXPECT_EQ(t.value(), 10.0f);
}

} // namespace
