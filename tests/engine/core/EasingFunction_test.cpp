/*
 * Checks the easing curves and their derivatives, mostly by looping over one table that ties an
 * enum value to its curve, its derivative and the relation between the two. The lookup tests read
 * the table by position, so its row order has to be the numeric order of the enum. The curve tests
 * then pin end points, values inside the range, scaling to other ranges and behaviour outside 0 to
 * 1. The derivative tests measure each slope numerically from the curve itself and compare,
 * leaving the mirrored elastic form to an exact comparison of its own.
 */
#include "engine/core/EasingFunction.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <gtest/gtest.h>

using engine::EasingFunction;
using Ease = EasingFunction::Ease;
using Function = EasingFunction::Function;

namespace {

// How a derivative relates to the slope of its curve.
enum class Slope {
    True,   // d/dvalue
    // EaseInOutQuad shows the factor: from 0 to 1 its first half is 2 * v * v, so the true slope
    // at 0.25 is 1, while the derivative is expected to give 0.5.
    Halved, // d/d(2 * value) on each half: half the true slope
    Mirror, // EaseOutElasticD at 1 - value
};

// One row of the table below. The slope field tells the derivative test which factor to apply, or
// to skip the row.
struct Curve {
    Ease ease;
    Function curve;
    Function derivative;
    Slope slope;
};

// Row i must hold the enum value i, because the lookup test compares the index with the cast enum.
// A new curve therefore goes in at its enum position, and the expected count of 32 changes with
// it.
const Curve kCurves[] = {
    {Ease::Linear, EasingFunction::Linear, EasingFunction::LinearD, Slope::True},
    {Ease::EaseInSine, EasingFunction::EaseInSine, EasingFunction::EaseInSineD, Slope::True},
    {Ease::EaseOutSine, EasingFunction::EaseOutSine, EasingFunction::EaseOutSineD, Slope::True},
    {Ease::EaseInOutSine, EasingFunction::EaseInOutSine, EasingFunction::EaseInOutSineD, Slope::True},
    {Ease::EaseInQuad, EasingFunction::EaseInQuad, EasingFunction::EaseInQuadD, Slope::True},
    {Ease::EaseOutQuad, EasingFunction::EaseOutQuad, EasingFunction::EaseOutQuadD, Slope::True},
    {Ease::EaseInOutQuad, EasingFunction::EaseInOutQuad, EasingFunction::EaseInOutQuadD, Slope::Halved},
    {Ease::EaseInCubic, EasingFunction::EaseInCubic, EasingFunction::EaseInCubicD, Slope::True},
    {Ease::EaseOutCubic, EasingFunction::EaseOutCubic, EasingFunction::EaseOutCubicD, Slope::True},
    {Ease::EaseInOutCubic, EasingFunction::EaseInOutCubic, EasingFunction::EaseInOutCubicD, Slope::Halved},
    {Ease::EaseInQuart, EasingFunction::EaseInQuart, EasingFunction::EaseInQuartD, Slope::True},
    {Ease::EaseOutQuart, EasingFunction::EaseOutQuart, EasingFunction::EaseOutQuartD, Slope::True},
    {Ease::EaseInOutQuart, EasingFunction::EaseInOutQuart, EasingFunction::EaseInOutQuartD, Slope::Halved},
    {Ease::EaseInQuint, EasingFunction::EaseInQuint, EasingFunction::EaseInQuintD, Slope::True},
    {Ease::EaseOutQuint, EasingFunction::EaseOutQuint, EasingFunction::EaseOutQuintD, Slope::True},
    {Ease::EaseInOutQuint, EasingFunction::EaseInOutQuint, EasingFunction::EaseInOutQuintD, Slope::Halved},
    {Ease::EaseInExpo, EasingFunction::EaseInExpo, EasingFunction::EaseInExpoD, Slope::True},
    {Ease::EaseOutExpo, EasingFunction::EaseOutExpo, EasingFunction::EaseOutExpoD, Slope::True},
    {Ease::EaseInOutExpo, EasingFunction::EaseInOutExpo, EasingFunction::EaseInOutExpoD, Slope::Halved},
    {Ease::EaseInCirc, EasingFunction::EaseInCirc, EasingFunction::EaseInCircD, Slope::True},
    {Ease::EaseOutCirc, EasingFunction::EaseOutCirc, EasingFunction::EaseOutCircD, Slope::True},
    {Ease::EaseInOutCirc, EasingFunction::EaseInOutCirc, EasingFunction::EaseInOutCircD, Slope::Halved},
    {Ease::Spring, EasingFunction::Spring, EasingFunction::SpringD, Slope::True},
    {Ease::EaseInBack, EasingFunction::EaseInBack, EasingFunction::EaseInBackD, Slope::True},
    {Ease::EaseOutBack, EasingFunction::EaseOutBack, EasingFunction::EaseOutBackD, Slope::True},
    {Ease::EaseInOutBack, EasingFunction::EaseInOutBack, EasingFunction::EaseInOutBackD, Slope::Halved},
    {Ease::EaseInElastic, EasingFunction::EaseInElastic, EasingFunction::EaseInElasticD, Slope::Mirror},
    {Ease::EaseOutElastic, EasingFunction::EaseOutElastic, EasingFunction::EaseOutElasticD, Slope::True},
    {Ease::EaseInOutElastic, EasingFunction::EaseInOutElastic, EasingFunction::EaseInOutElasticD, Slope::Halved},
    {Ease::EaseInBounce, EasingFunction::EaseInBounce, EasingFunction::EaseInBounceD, Slope::True},
    {Ease::EaseOutBounce, EasingFunction::EaseOutBounce, EasingFunction::EaseOutBounceD, Slope::True},
    {Ease::EaseInOutBounce, EasingFunction::EaseInOutBounce, EasingFunction::EaseInOutBounceD, Slope::Halved},
};

bool isExpo(Ease ease)
{
    // These three curves stop 1/1024 of the range short of an end (1/2048 for the in-out form), so
    // the test for exact ends has to leave them out.
    return ease == Ease::EaseInExpo || ease == Ease::EaseOutExpo || ease == Ease::EaseInOutExpo;
}

// Inside each half and away from the bounce breakpoints, so the curves are smooth around them.
constexpr float kSmoothPoints[] = {0.1f, 0.3f, 0.45f, 0.6f, 0.85f};

} // namespace

TEST(EasingFunctionLookup, EachValueSelectsTheCurveOfTheSameName)
{
    // A wrong row count ends the test here, since every index compared afterwards would mean
    // little.
    ASSERT_EQ(std::size(kCurves), 32u);
    for (size_t i = 0; i < std::size(kCurves); ++i) {
        const Curve& c = kCurves[i];
        SCOPED_TRACE(i);
        // Ties the position to the enum value, so a swapped pair of rows fails here rather than
        // only in the pointer comparisons.
        EXPECT_EQ(static_cast<size_t>(c.ease), i);
        // Both lookups return plain function pointers, so equality proves that the very same
        // function was selected and not merely one with similar values.
        EXPECT_EQ(EasingFunction::GetEasingFunction(c.ease), c.curve);
        EXPECT_EQ(EasingFunction::GetEasingFunctionDerivative(c.ease), c.derivative);
    }
}

TEST(EasingFunctionLookup, ValuesOutsideTheEnumerationGiveNothing)
{
    // The valid values are 0 to 31: -1 and 32 lie just beyond each end, and 1000 lies far outside.
    for (int value : {-1, 32, 1000}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(EasingFunction::GetEasingFunction(static_cast<Ease>(value)), nullptr);
        EXPECT_EQ(EasingFunction::GetEasingFunctionDerivative(static_cast<Ease>(value)), nullptr);
    }
}

TEST(EasingFunctionCurves, RunFromStartToEnd)
{
    for (const Curve& c : kCurves) {
        // From 2 to 7, EaseInExpo starts at 2 + 5/1024, about 2.0049, which is far beyond the
        // tolerance of 1e-5.
        if (isExpo(c.ease))
            continue;
        SCOPED_TRACE(static_cast<int>(c.ease));
        // A start other than zero exposes a curve that forgets to add it: such a curve would
        // return 0 here instead of 2.
        EXPECT_NEAR(c.curve(2.0f, 7.0f, 0.0f), 2.0f, 1e-5f);
        EXPECT_NEAR(c.curve(2.0f, 7.0f, 1.0f), 7.0f, 1e-5f);
    }
}

TEST(EasingFunctionCurves, ExponentialEndsAreNotSpecialCased)
{
    // The curve is 2 to the power 10 * (value - 1), so at 0 it still has the height 2^-10, or
    // 1/1024.
    EXPECT_FLOAT_EQ(EasingFunction::EaseInExpo(0.0f, 1.0f, 0.0f), 1.0f / 1024.0f);
    EXPECT_FLOAT_EQ(EasingFunction::EaseOutExpo(0.0f, 1.0f, 1.0f), 1.0f - 1.0f / 1024.0f);
    // Each half of the in-out form covers half of the range, so the gap at either end is halved as
    // well, to 1/2048.
    EXPECT_FLOAT_EQ(EasingFunction::EaseInOutExpo(0.0f, 1.0f, 0.0f), 0.5f / 1024.0f);
    EXPECT_FLOAT_EQ(EasingFunction::EaseInOutExpo(0.0f, 1.0f, 1.0f), 1.0f - 0.5f / 1024.0f);
}

TEST(EasingFunctionCurves, ElasticAndBounceEndsAreExact)
{
    // Plain equality is intended for the elastic curves: their ends must return the given start or
    // end itself, with no rounding left over from a sine or a power.
    EXPECT_EQ(EasingFunction::EaseInElastic(0.0f, 1.0f, 0.0f), 0.0f);
    EXPECT_EQ(EasingFunction::EaseInElastic(3.0f, 8.0f, 1.0f), 8.0f);
    EXPECT_EQ(EasingFunction::EaseOutElastic(3.0f, 8.0f, 0.0f), 3.0f);
    EXPECT_EQ(EasingFunction::EaseOutElastic(3.0f, 8.0f, 1.0f), 8.0f);
    EXPECT_EQ(EasingFunction::EaseInOutElastic(3.0f, 8.0f, 0.0f), 3.0f);
    EXPECT_EQ(EasingFunction::EaseInOutElastic(3.0f, 8.0f, 1.0f), 8.0f);
    EXPECT_FLOAT_EQ(EasingFunction::EaseOutBounce(0.0f, 1.0f, 1.0f), 1.0f);
}

TEST(EasingFunctionCurves, KnownShapeValues)
{
    // Every row runs from 0 to 1, so the expected number is the eased fraction itself. Fractions
    // below 0 or above 1 are right for the back, elastic and spring curves, which overshoot. The
    // bounce rows build on each other: EaseOutBounce(0.5) is 0.765625, EaseInBounce(0.5) is 1
    // minus that, 0.234375, and EaseInOutBounce(0.25) is half of the latter, 0.1171875.
    const struct {
        Function curve;
        float value;
        float expected;
    } cases[] = {
        {EasingFunction::Linear, 0.25f, 0.25f},
        {EasingFunction::Spring, 0.25f, 0.66333671f},
        {EasingFunction::Spring, 0.5f, 1.0510158f},
        {EasingFunction::EaseInSine, 0.5f, 0.29289322f},
        {EasingFunction::EaseOutSine, 0.5f, 0.70710678f},
        {EasingFunction::EaseInOutSine, 0.25f, 0.14644661f},
        {EasingFunction::EaseInOutSine, 0.5f, 0.5f},
        {EasingFunction::EaseInQuad, 0.5f, 0.25f},
        {EasingFunction::EaseOutQuad, 0.5f, 0.75f},
        {EasingFunction::EaseInOutQuad, 0.25f, 0.125f},
        {EasingFunction::EaseInOutQuad, 0.75f, 0.875f},
        {EasingFunction::EaseInCubic, 0.5f, 0.125f},
        {EasingFunction::EaseOutCubic, 0.5f, 0.875f},
        {EasingFunction::EaseInOutCubic, 0.25f, 0.0625f},
        {EasingFunction::EaseInOutCubic, 0.75f, 0.9375f},
        {EasingFunction::EaseInQuart, 0.5f, 0.0625f},
        {EasingFunction::EaseOutQuart, 0.5f, 0.9375f},
        {EasingFunction::EaseInOutQuart, 0.25f, 0.03125f},
        {EasingFunction::EaseInOutQuart, 0.75f, 0.96875f},
        {EasingFunction::EaseInQuint, 0.5f, 0.03125f},
        {EasingFunction::EaseOutQuint, 0.5f, 0.96875f},
        {EasingFunction::EaseInOutQuint, 0.25f, 0.015625f},
        {EasingFunction::EaseInOutQuint, 0.75f, 0.984375f},
        {EasingFunction::EaseInExpo, 0.5f, 0.03125f},
        {EasingFunction::EaseOutExpo, 0.5f, 0.96875f},
        {EasingFunction::EaseInOutExpo, 0.25f, 0.015625f},
        {EasingFunction::EaseInOutExpo, 0.75f, 0.984375f},
        {EasingFunction::EaseInCirc, 0.5f, 0.13397460f},
        {EasingFunction::EaseOutCirc, 0.5f, 0.86602540f},
        {EasingFunction::EaseInOutCirc, 0.25f, 0.06698730f},
        {EasingFunction::EaseInOutCirc, 0.75f, 0.93301270f},
        {EasingFunction::EaseInBack, 0.5f, -0.0876975f},
        {EasingFunction::EaseOutBack, 0.5f, 1.0876975f},
        {EasingFunction::EaseInOutBack, 0.25f, -0.09968184f},
        {EasingFunction::EaseInOutBack, 0.75f, 1.09968184f},
        {EasingFunction::EaseInElastic, 0.5f, -0.015625f},
        {EasingFunction::EaseOutElastic, 0.5f, 1.015625f},
        {EasingFunction::EaseInOutElastic, 0.25f, -0.0078125f},
        {EasingFunction::EaseInOutElastic, 0.5f, 0.5f},
        {EasingFunction::EaseInOutElastic, 0.75f, 1.0078125f},
        {EasingFunction::EaseOutBounce, 0.2f, 0.3025f},
        {EasingFunction::EaseOutBounce, 0.5f, 0.765625f},
        {EasingFunction::EaseInBounce, 0.5f, 0.234375f},
        {EasingFunction::EaseInOutBounce, 0.25f, 0.1171875f},
        {EasingFunction::EaseInOutBounce, 0.75f, 0.8828125f},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // An absolute tolerance suits these values, which all lie near or within 0 to 1.
        EXPECT_NEAR(cases[i].curve(0.0f, 1.0f, cases[i].value), cases[i].expected, 1e-5f);
    }
}

TEST(EasingFunctionCurves, ScaleWithTheRange)
{
    // A falling range with a start other than zero shows that a curve depends on its ends only
    // through start + (end - start) * fraction. EaseInQuad at 0.3 has the fraction 0.09, so from 4
    // to -2 it must give 4 - 6 * 0.09 = 3.46.
    for (const Curve& c : kCurves) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        for (float v : kSmoothPoints)
            EXPECT_NEAR(c.curve(4.0f, -2.0f, v), 4.0f - 6.0f * c.curve(0.0f, 1.0f, v), 1e-4f) << "at " << v;
    }
}

TEST(EasingFunctionCurves, OnlyLinearAndSpringClamp)
{
    // Linear and Spring hold the nearer end once the value leaves 0 to 1.
    EXPECT_FLOAT_EQ(EasingFunction::Linear(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(EasingFunction::Linear(0.0f, 10.0f, -0.5f), 0.0f);
    EXPECT_FLOAT_EQ(EasingFunction::Spring(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_FLOAT_EQ(EasingFunction::Spring(0.0f, 10.0f, -1.0f), 0.0f);
    // The quadratic curves carry on along their parabola: 10 * 1.5 * 1.5 = 22.5 for the in form,
    // and 10 * 1.5 * (2 - 1.5) = 7.5 for the out form, which has already turned back.
    EXPECT_FLOAT_EQ(EasingFunction::EaseInQuad(0.0f, 10.0f, 1.5f), 22.5f);
    EXPECT_FLOAT_EQ(EasingFunction::EaseOutQuad(0.0f, 10.0f, 1.5f), 7.5f);
}

TEST(EasingFunctionDerivatives, MatchTheSlopeOfTheirCurve)
{
    constexpr float kStart = 1.0f;
    constexpr float kEnd = 3.0f;
    // Small enough to keep both samples on the same smooth piece, yet large enough that the
    // difference of two floats is not lost in rounding.
    constexpr float kStep = 1e-3f;
    for (const Curve& c : kCurves) {
        // The measured slope would not match a mirrored derivative. MirroredForms covers that row.
        if (c.slope == Slope::Mirror)
            continue;
        SCOPED_TRACE(static_cast<int>(c.ease));
        const float factor = c.slope == Slope::Halved ? 0.5f : 1.0f;
        for (float v : kSmoothPoints) {
            // A central difference, taken over 2 * kStep. For Linear from 1 to 3 the rise is
            // 0.004, and 0.004 / 0.002 gives the slope 2.
            const float rise = c.curve(kStart, kEnd, v + kStep) - c.curve(kStart, kEnd, v - kStep);
            const float expected = factor * rise / (2.0f * kStep);
            // Allows 1% of the slope where the curve is steep, but at least 0.01, so that nearly
            // flat points do not demand more precision than floats give.
            EXPECT_NEAR(c.derivative(kStart, kEnd, v), expected, 1e-2f * std::max(1.0f, std::fabs(expected)))
                << "at " << v;
        }
    }
}

TEST(EasingFunctionDerivatives, MirroredForms)
{
    for (float v : kSmoothPoints) {
        SCOPED_TRACE(v);
        // Exact equality works because both sides receive the same float for 1 - v.
        EXPECT_EQ(EasingFunction::EaseInElasticD(1.0f, 3.0f, v), EasingFunction::EaseOutElasticD(1.0f, 3.0f, 1.0f - v));
        // The second call uses 0 to 2 instead of 1 to 3: the bounce derivative depends on the
        // length of the range, not on where it starts.
        EXPECT_EQ(EasingFunction::EaseInBounceD(1.0f, 3.0f, v), EasingFunction::EaseOutBounceD(0.0f, 2.0f, 1.0f - v));
    }
}

TEST(EasingFunctionDerivatives, LinearIsFlatWhereClamped)
{
    // Inside the range the slope is end - start. Where the curve is held at an end it no longer
    // moves, so the derivative must be 0.
    EXPECT_FLOAT_EQ(EasingFunction::LinearD(0.0f, 10.0f, 0.5f), 10.0f);
    EXPECT_FLOAT_EQ(EasingFunction::LinearD(0.0f, 10.0f, 1.5f), 0.0f);
    EXPECT_FLOAT_EQ(EasingFunction::SpringD(0.0f, 10.0f, -0.5f), 0.0f);
}

TEST(EasingFunctionDerivatives, ExponentialUsesTheNaturalLogOfTwo)
{
    EXPECT_FLOAT_EQ(EasingFunction::NATURAL_LOG_OF_2, 0.6931472f);
    // The curve is 1 - 2^(-10 * v), whose slope is 10 * ln 2 * 2^(-10 * v). At 0 the power is 1,
    // leaving about 6.93.
    EXPECT_FLOAT_EQ(EasingFunction::EaseOutExpoD(0.0f, 1.0f, 0.0f), 10.0f * EasingFunction::NATURAL_LOG_OF_2);
}
