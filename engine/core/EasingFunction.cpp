// Sections: helpers; curves; derivatives; lookup by kind.
#include "engine/core/EasingFunction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi * 0.5f;
// Makes the Back curves overshoot by about a tenth of the span: square(v) * (2.70158 * v -
// 1.70158) has its minimum of -0.1 near v = 0.42.
constexpr float kBack = 1.70158f;
// EaseInOutBack halves each part, which would halve the overshoot too. The larger factor dips to
// about -0.2 before halving, so the result still overshoots by about a tenth.
constexpr float kBackInOut = kBack * 1.525f;
// Elastic: period 0.3, shifted by a quarter period so the wave starts at its crest.
constexpr float kElasticShift = 0.075f;
constexpr float kElasticFrequency = 2.0f * kPi / 0.3f;
// The factor the chain rule brings out when an exp2 with ten times value in its exponent is
// differentiated.
constexpr float kTenLn2 = 10.0f * EasingFunction::NATURAL_LOG_OF_2;
// This is 2.75 squared, so it cancels the 1/2.75 scale of the piece offsets: at v = 1/2.75 the
// first parabola reaches exactly 1.
constexpr float kBounceScale = 7.5625f;

// --- helpers -------------------------------------------------------------------------------------

// One parabola of the bounce: the offset position within it and the height it sits on.
struct BouncePiece {
    float x;
    float lift;
};

// Each x is measured from the bottom of its parabola, and each lift is chosen so that neighbouring
// pieces meet at height 1. The second piece is 0.5/2.75 wide on either side of its bottom, which
// gives 0.25 + 0.75 = 1. Values below 0 stay on the first piece and values above 1 on the last.
BouncePiece bouncePiece(float v)
{
    if (v < 1.0f / 2.75f)
        return {v, 0.0f};
    if (v < 2.0f / 2.75f)
        return {v - 1.5f / 2.75f, 0.75f};
    if (v < 2.5f / 2.75f)
        return {v - 2.25f / 2.75f, 0.9375f};
    return {v - 2.625f / 2.75f, 0.984375f};
}

float square(float x)
{
    return x * x;
}
float cube(float x)
{
    return x * x * x;
}

} // namespace

using Function = EasingFunction::Function;

// --- curves --------------------------------------------------------------------------------------

float EasingFunction::Linear(float start, float end, float value)
{
    // Only Linear and Spring clamp value; the other curves carry on past their ends when given a
    // value outside 0 to 1.
    return start + (end - start) * std::clamp(value, 0.0f, 1.0f);
}

float EasingFunction::Spring(float start, float end, float value)
{
    // The clamp also keeps 1 - v from going negative, where pow with a fractional exponent would
    // return NaN.
    const float v = std::clamp(value, 0.0f, 1.0f);
    // A sine wave of rising frequency, damped by the pow term, is added to v and the sum is scaled
    // by a factor that falls from 2.2 to 1. At v = 0.5 this already gives about 1.05, past the
    // end, yet v = 1 gives exactly 1 because the damping is zero there.
    const float shaped =
        (std::sin(v * kPi * (0.2f + 2.5f * cube(v))) * std::pow(1.0f - v, 2.2f) + v) * (1.0f + 1.2f * (1.0f - v));
    return start + (end - start) * shaped;
}

float EasingFunction::EaseInSine(float start, float end, float value)
{
    const float d = end - start;
    return start + d - d * std::cos(value * kHalfPi);
}

float EasingFunction::EaseOutSine(float start, float end, float value)
{
    return start + (end - start) * std::sin(value * kHalfPi);
}

float EasingFunction::EaseInOutSine(float start, float end, float value)
{
    // The cosine goes from 1 to -1, so the bracket goes from 0 to -2; half the span and the minus
    // sign turn that into 0 to the full span.
    return start - (end - start) * 0.5f * (std::cos(kPi * value) - 1.0f);
}

float EasingFunction::EaseInQuad(float start, float end, float value)
{
    return start + (end - start) * square(value);
}

float EasingFunction::EaseOutQuad(float start, float end, float value)
{
    // The same as 1 - square(1 - value) times the span: value 0.5 gives 0.75.
    return start - (end - start) * value * (value - 2.0f);
}

float EasingFunction::EaseInOutQuad(float start, float end, float value)
{
    // The in-out polynomial curves share this scheme: w covers 0 to 2, the ease-in shape fills the
    // first half of the span while w < 1, and a shifted ease-out shape fills the rest.
    const float half = (end - start) * 0.5f;
    float w = value * 2.0f;
    if (w < 1.0f)
        return start + half * square(w);
    w -= 1.0f;
    // Continues from the midpoint: w = 0 gives half the span, as the branch above does when w
    // nears 1. For value 0.75, w is 0.5 and the result is 0.875 of the span.
    return start - half * (w * (w - 2.0f) - 1.0f);
}

float EasingFunction::EaseInCubic(float start, float end, float value)
{
    return start + (end - start) * cube(value);
}

float EasingFunction::EaseOutCubic(float start, float end, float value)
{
    // value - 1 runs from -1 to 0, so its cube plus 1 runs from 0 to 1 and flattens out at the
    // end.
    return start + (end - start) * (cube(value - 1.0f) + 1.0f);
}

float EasingFunction::EaseInOutCubic(float start, float end, float value)
{
    const float half = (end - start) * 0.5f;
    float w = value * 2.0f;
    if (w < 1.0f)
        return start + half * cube(w);
    // Moves w to the range -1 to 0, so the cube climbs to zero at the end. For value 0.75, w
    // becomes -0.5 and the result is (2 - 0.125) / 2 = 0.9375 of the span.
    w -= 2.0f;
    return start + half * (cube(w) + 2.0f);
}

float EasingFunction::EaseInQuart(float start, float end, float value)
{
    return start + (end - start) * square(square(value));
}

float EasingFunction::EaseOutQuart(float start, float end, float value)
{
    // An even power loses the sign of value - 1, so the term is subtracted here, where the odd
    // powers of EaseOutCubic and EaseOutQuint are added.
    return start - (end - start) * (square(square(value - 1.0f)) - 1.0f);
}

float EasingFunction::EaseInOutQuart(float start, float end, float value)
{
    const float half = (end - start) * 0.5f;
    float w = value * 2.0f;
    if (w < 1.0f)
        return start + half * square(square(w));
    w -= 2.0f;
    // Subtracted for the same reason as in EaseOutQuart: at w = -1 the bracket is 1 - 2 = -1,
    // which gives the midpoint.
    return start - half * (square(square(w)) - 2.0f);
}

float EasingFunction::EaseInQuint(float start, float end, float value)
{
    return start + (end - start) * square(square(value)) * value;
}

float EasingFunction::EaseOutQuint(float start, float end, float value)
{
    const float u = value - 1.0f;
    // The fourth power times u keeps the sign of u, so value 0.5 gives 1 - 0.03125 = 0.96875 of
    // the span.
    return start + (end - start) * (square(square(u)) * u + 1.0f);
}

float EasingFunction::EaseInOutQuint(float start, float end, float value)
{
    const float half = (end - start) * 0.5f;
    float w = value * 2.0f;
    if (w < 1.0f)
        return start + half * square(square(w)) * w;
    w -= 2.0f;
    return start + half * (square(square(w)) * w + 2.0f);
}

float EasingFunction::EaseInExpo(float start, float end, float value)
{
    // Reaches end exactly at value 1, but value 0 gives start plus 1/1024 of the span, since an
    // exponential never gets to zero.
    return start + (end - start) * std::exp2(10.0f * (value - 1.0f));
}

float EasingFunction::EaseOutExpo(float start, float end, float value)
{
    // The mirror case: exact at value 0, and 1/1024 of the span short of end at value 1.
    return start + (end - start) * (1.0f - std::exp2(-10.0f * value));
}

float EasingFunction::EaseInOutExpo(float start, float end, float value)
{
    const float half = (end - start) * 0.5f;
    float w = value * 2.0f;
    if (w < 1.0f)
        return start + half * std::exp2(10.0f * (w - 1.0f));
    w -= 1.0f;
    // Both branches give half the span at w = 1, so the join is smooth in position; the outer ends
    // miss start and end by 1/2048 of the span.
    return start + half * (2.0f - std::exp2(-10.0f * w));
}

float EasingFunction::EaseInCirc(float start, float end, float value)
{
    // A quarter circle: value 0.6 gives 1 - 0.8 = 0.2 of the span. The root needs value within -1
    // to 1 and is NaN beyond that.
    return start - (end - start) * (std::sqrt(1.0f - square(value)) - 1.0f);
}

float EasingFunction::EaseOutCirc(float start, float end, float value)
{
    // Needs value within 0 to 2 to keep the root real; value 0.4 gives 0.8 of the span.
    return start + (end - start) * std::sqrt(1.0f - square(value - 1.0f));
}

float EasingFunction::EaseInOutCirc(float start, float end, float value)
{
    const float half = (end - start) * 0.5f;
    float w = value * 2.0f;
    if (w < 1.0f)
        return start - half * (std::sqrt(1.0f - square(w)) - 1.0f);
    w -= 2.0f;
    // Here w is in -1 to 0 for values up to 1, so the root climbs from 0 to 1 and the result from
    // the midpoint to end.
    return start + half * (std::sqrt(1.0f - square(w)) + 1.0f);
}

float EasingFunction::EaseInBack(float start, float end, float value)
{
    // The bracket is negative while value is below kBack / (kBack + 1), about 0.63, so the curve
    // first moves away from end and drops behind start.
    return start + (end - start) * square(value) * ((kBack + 1.0f) * value - kBack);
}

float EasingFunction::EaseOutBack(float start, float end, float value)
{
    // EaseInBack turned around: u is negative, which flips the sign in front of kBack and puts the
    // overshoot beyond end.
    const float u = value - 1.0f;
    return start + (end - start) * (square(u) * ((kBack + 1.0f) * u + kBack) + 1.0f);
}

float EasingFunction::EaseInOutBack(float start, float end, float value)
{
    const float half = (end - start) * 0.5f;
    float w = value * 2.0f;
    if (w < 1.0f)
        return start + half * square(w) * ((kBackInOut + 1.0f) * w - kBackInOut);
    w -= 2.0f;
    return start + half * (square(w) * ((kBackInOut + 1.0f) * w + kBackInOut) + 2.0f);
}

float EasingFunction::EaseInElastic(float start, float end, float value)
{
    // Without this test the wave would leave value 0 about 0.0005 of the span away from start. The
    // formula already gives end at value 1, up to rounding.
    if (value == 0.0f)
        return start;
    if (value == 1.0f)
        return end;
    const float d = end - start;
    return start - d * std::exp2(10.0f * (value - 1.0f)) * std::sin((value - 1.0f - kElasticShift) * kElasticFrequency);
}

float EasingFunction::EaseOutElastic(float start, float end, float value)
{
    // The quarter-period shift makes the sine -1 here, which cancels the span and gives start up
    // to rounding.
    if (value == 0.0f)
        return start;
    // Needed for an exact landing: the decay is still 1/1024 at value 1 and the sine is 0.5, so
    // the formula would end about 0.0005 of the span past end.
    if (value == 1.0f)
        return end;
    const float d = end - start;
    return start + d + d * std::exp2(-10.0f * value) * std::sin((value - kElasticShift) * kElasticFrequency);
}

float EasingFunction::EaseInOutElastic(float start, float end, float value)
{
    if (value == 0.0f)
        return start;
    if (value == 1.0f)
        return end;
    const float d = end - start;
    // u runs from -1 to 1 with the midpoint at 0. There the sine is -1 and both branches come to
    // half the span, so they meet.
    const float u = value * 2.0f - 1.0f;
    const float wave = std::sin((u - kElasticShift) * kElasticFrequency);
    if (u < 0.0f)
        return start - d * 0.5f * std::exp2(10.0f * u) * wave;
    return start + d + d * 0.5f * std::exp2(-10.0f * u) * wave;
}

float EasingFunction::EaseInBounce(float start, float end, float value)
{
    const float d = end - start;
    // EaseOutBounce played backwards and upside down. Passing 0 and d gives a plain offset, so
    // start is added only once.
    return start + d - EaseOutBounce(0.0f, d, 1.0f - value);
}

float EasingFunction::EaseOutBounce(float start, float end, float value)
{
    const BouncePiece piece = bouncePiece(value);
    // For start 0, end 100 and value 0.5, the piece has x = -0.04545 and lift 0.75, so the result
    // is 100 * (0.015625 + 0.75) = 76.5625.
    return start + (end - start) * (kBounceScale * square(piece.x) + piece.lift);
}

float EasingFunction::EaseInOutBounce(float start, float end, float value)
{
    const float d = end - start;
    // Each half runs a full bounce curve at double speed and half height. At 0.5 the second branch
    // takes over with an offset of zero on top of d * 0.5.
    if (value < 0.5f)
        return start + EaseInBounce(0.0f, d, value * 2.0f) * 0.5f;
    return start + EaseOutBounce(0.0f, d, value * 2.0f - 1.0f) * 0.5f + d * 0.5f;
}

// --- derivatives ---------------------------------------------------------------------------------

float EasingFunction::LinearD(float start, float end, float value)
{
    // Linear is flat where it clamps, so the slope outside 0 to 1 is zero; the two ends themselves
    // still report the full slope.
    return value < 0.0f || value > 1.0f ? 0.0f : end - start;
}

float EasingFunction::SpringD(float start, float end, float value)
{
    // Matches the clamp in Spring, and keeps the pow calls below away from a negative base.
    if (value < 0.0f || value > 1.0f)
        return 0.0f;
    const float v = value;
    // shaped = (A * B + v) * C with A the wave, B the decay and C the overshoot factor.
    const float phase = kPi * (0.2f * v + 2.5f * square(square(v)));
    const float a = std::sin(phase);
    const float aSlope = std::cos(phase) * kPi * (0.2f + 10.0f * cube(v));
    const float b = std::pow(1.0f - v, 2.2f);
    const float bSlope = -2.2f * std::pow(1.0f - v, 1.2f);
    const float c = 1.0f + 1.2f * (1.0f - v);
    // The product rule on shaped: the first part is the slope of (A * B + v) times C, and -1.2 is
    // the slope of C.
    return (end - start) * ((aSlope * b + a * bSlope + 1.0f) * c - 1.2f * (a * b + v));
}

float EasingFunction::EaseInSineD(float start, float end, float value)
{
    return (end - start) * kHalfPi * std::sin(value * kHalfPi);
}

float EasingFunction::EaseOutSineD(float start, float end, float value)
{
    return (end - start) * kHalfPi * std::cos(value * kHalfPi);
}

float EasingFunction::EaseInOutSineD(float start, float end, float value)
{
    // Half the span times pi, written as the whole span times half of pi.
    return (end - start) * kHalfPi * std::sin(kPi * value);
}

float EasingFunction::EaseInQuadD(float start, float end, float value)
{
    return 2.0f * (end - start) * value;
}

float EasingFunction::EaseOutQuadD(float start, float end, float value)
{
    return 2.0f * (end - start) * (1.0f - value);
}

float EasingFunction::EaseInOutQuadD(float start, float end, float value)
{
    const float d = end - start;
    float w = value * 2.0f;
    if (w < 1.0f)
        return d * w;
    w -= 1.0f;
    return d * (1.0f - w);
}

float EasingFunction::EaseInCubicD(float start, float end, float value)
{
    return 3.0f * (end - start) * square(value);
}

float EasingFunction::EaseOutCubicD(float start, float end, float value)
{
    return 3.0f * (end - start) * square(value - 1.0f);
}

float EasingFunction::EaseInOutCubicD(float start, float end, float value)
{
    float w = value * 2.0f;
    if (w >= 1.0f)
        w -= 2.0f;
    return 1.5f * (end - start) * square(w);
}

float EasingFunction::EaseInQuartD(float start, float end, float value)
{
    return 4.0f * (end - start) * cube(value);
}

float EasingFunction::EaseOutQuartD(float start, float end, float value)
{
    // value - 1 is negative before the end and its cube stays negative, so the leading minus makes
    // the slope point from start towards end.
    return -4.0f * (end - start) * cube(value - 1.0f);
}

float EasingFunction::EaseInOutQuartD(float start, float end, float value)
{
    const float d = end - start;
    float w = value * 2.0f;
    if (w < 1.0f)
        return 2.0f * d * cube(w);
    w -= 2.0f;
    return -2.0f * d * cube(w);
}

float EasingFunction::EaseInQuintD(float start, float end, float value)
{
    return 5.0f * (end - start) * square(square(value));
}

float EasingFunction::EaseOutQuintD(float start, float end, float value)
{
    return 5.0f * (end - start) * square(square(value - 1.0f));
}

float EasingFunction::EaseInOutQuintD(float start, float end, float value)
{
    float w = value * 2.0f;
    if (w >= 1.0f)
        w -= 2.0f;
    return 2.5f * (end - start) * square(square(w));
}

float EasingFunction::EaseInExpoD(float start, float end, float value)
{
    // exp2 differentiates to itself times the natural log of 2, and the exponent adds the factor
    // 10; both are in kTenLn2.
    return (end - start) * kTenLn2 * std::exp2(10.0f * (value - 1.0f));
}

float EasingFunction::EaseOutExpoD(float start, float end, float value)
{
    return (end - start) * kTenLn2 * std::exp2(-10.0f * value);
}

float EasingFunction::EaseInOutExpoD(float start, float end, float value)
{
    const float half = (end - start) * 0.5f;
    float w = value * 2.0f;
    if (w < 1.0f)
        return half * kTenLn2 * std::exp2(10.0f * (w - 1.0f));
    w -= 1.0f;
    return half * kTenLn2 * std::exp2(-10.0f * w);
}

float EasingFunction::EaseInCircD(float start, float end, float value)
{
    // The arc stands vertical at value 1: the divisor reaches zero there, and a nonzero span gives
    // an infinite slope.
    return (end - start) * value / std::sqrt(1.0f - square(value));
}

float EasingFunction::EaseOutCircD(float start, float end, float value)
{
    const float u = value - 1.0f;
    // u is -1 at value 0, so here the vertical point is at the start. The minus offsets the
    // negative u.
    return -(end - start) * u / std::sqrt(1.0f - square(u));
}

float EasingFunction::EaseInOutCircD(float start, float end, float value)
{
    const float half = (end - start) * 0.5f;
    float w = value * 2.0f;
    if (w < 1.0f)
        return half * w / std::sqrt(1.0f - square(w));
    w -= 2.0f;
    return -half * w / std::sqrt(1.0f - square(w));
}

float EasingFunction::EaseInBackD(float start, float end, float value)
{
    // The curve expands to (kBack + 1) * v^3 - kBack * v^2, differentiated term by term. The
    // result is negative at first, while the curve backs away.
    return (end - start) * (3.0f * (kBack + 1.0f) * square(value) - 2.0f * kBack * value);
}

float EasingFunction::EaseOutBackD(float start, float end, float value)
{
    const float u = value - 1.0f;
    return (end - start) * (3.0f * (kBack + 1.0f) * square(u) + 2.0f * kBack * u);
}

float EasingFunction::EaseInOutBackD(float start, float end, float value)
{
    const float half = (end - start) * 0.5f;
    float w = value * 2.0f;
    if (w < 1.0f)
        return half * (3.0f * (kBackInOut + 1.0f) * square(w) - 2.0f * kBackInOut * w);
    w -= 2.0f;
    return half * (3.0f * (kBackInOut + 1.0f) * square(w) + 2.0f * kBackInOut * w);
}

float EasingFunction::EaseInElasticD(float start, float end, float value)
{
    // EaseInElastic is EaseOutElastic turned by half a turn, and such a turn keeps slopes, so
    // reading the other curve's slope at 1 - value is enough. This relies on the quarter-period
    // shift, which makes the wave symmetric about value 0.
    return EaseOutElasticD(start, end, 1.0f - value);
}

float EasingFunction::EaseOutElasticD(float start, float end, float value)
{
    const float phase = (value - kElasticShift) * kElasticFrequency;
    // The product rule on decay times sine. At value 0 the phase is minus a quarter turn, so the
    // cosine term drops out and the slope is kTenLn2 times the span. The exact-end tests of the
    // curve have no counterpart here.
    return (end - start) * std::exp2(-10.0f * value) *
           (kElasticFrequency * std::cos(phase) - kTenLn2 * std::sin(phase));
}

float EasingFunction::EaseInOutElasticD(float start, float end, float value)
{
    const float half = (end - start) * 0.5f;
    const float u = value * 2.0f - 1.0f;
    const float phase = (u - kElasticShift) * kElasticFrequency;
    if (u < 0.0f)
        return -half * std::exp2(10.0f * u) * (kTenLn2 * std::sin(phase) + kElasticFrequency * std::cos(phase));
    return half * std::exp2(-10.0f * u) * (kElasticFrequency * std::cos(phase) - kTenLn2 * std::sin(phase));
}

float EasingFunction::EaseInBounceD(float start, float end, float value)
{
    // The two minus signs, from the flipped height and the reversed value, cancel, so no sign
    // change is needed.
    return EaseOutBounceD(0.0f, end - start, 1.0f - value);
}

float EasingFunction::EaseOutBounceD(float start, float end, float value)
{
    // The lift is constant within a piece and drops out. The slope is negative while x is, as the
    // curve falls towards the bottom of a parabola, and it jumps at each border between pieces.
    // For a span of 100 and value 0.5 it is -68.75.
    return 2.0f * kBounceScale * (end - start) * bouncePiece(value).x;
}

float EasingFunction::EaseInOutBounceD(float start, float end, float value)
{
    const float d = end - start;
    if (value < 0.5f)
        return EaseInBounceD(0.0f, d, value * 2.0f) * 0.5f;
    return EaseOutBounceD(0.0f, d, value * 2.0f - 1.0f) * 0.5f;
}

namespace {

// --- lookup by kind ------------------------------------------------------------------------------

struct Entry {
    // Each row pairs a curve with its own derivative, so one index serves both lookups.
    Function curve;
    Function derivative;
};

// In the order of Ease.
constexpr std::array<Entry, 32> kEntries{{
    {&EasingFunction::Linear, &EasingFunction::LinearD},
    {&EasingFunction::EaseInSine, &EasingFunction::EaseInSineD},
    {&EasingFunction::EaseOutSine, &EasingFunction::EaseOutSineD},
    {&EasingFunction::EaseInOutSine, &EasingFunction::EaseInOutSineD},
    {&EasingFunction::EaseInQuad, &EasingFunction::EaseInQuadD},
    {&EasingFunction::EaseOutQuad, &EasingFunction::EaseOutQuadD},
    {&EasingFunction::EaseInOutQuad, &EasingFunction::EaseInOutQuadD},
    {&EasingFunction::EaseInCubic, &EasingFunction::EaseInCubicD},
    {&EasingFunction::EaseOutCubic, &EasingFunction::EaseOutCubicD},
    {&EasingFunction::EaseInOutCubic, &EasingFunction::EaseInOutCubicD},
    {&EasingFunction::EaseInQuart, &EasingFunction::EaseInQuartD},
    {&EasingFunction::EaseOutQuart, &EasingFunction::EaseOutQuartD},
    {&EasingFunction::EaseInOutQuart, &EasingFunction::EaseInOutQuartD},
    {&EasingFunction::EaseInQuint, &EasingFunction::EaseInQuintD},
    {&EasingFunction::EaseOutQuint, &EasingFunction::EaseOutQuintD},
    {&EasingFunction::EaseInOutQuint, &EasingFunction::EaseInOutQuintD},
    {&EasingFunction::EaseInExpo, &EasingFunction::EaseInExpoD},
    {&EasingFunction::EaseOutExpo, &EasingFunction::EaseOutExpoD},
    {&EasingFunction::EaseInOutExpo, &EasingFunction::EaseInOutExpoD},
    {&EasingFunction::EaseInCirc, &EasingFunction::EaseInCircD},
    {&EasingFunction::EaseOutCirc, &EasingFunction::EaseOutCircD},
    {&EasingFunction::EaseInOutCirc, &EasingFunction::EaseInOutCircD},
    {&EasingFunction::Spring, &EasingFunction::SpringD},
    {&EasingFunction::EaseInBack, &EasingFunction::EaseInBackD},
    {&EasingFunction::EaseOutBack, &EasingFunction::EaseOutBackD},
    {&EasingFunction::EaseInOutBack, &EasingFunction::EaseInOutBackD},
    {&EasingFunction::EaseInElastic, &EasingFunction::EaseInElasticD},
    {&EasingFunction::EaseOutElastic, &EasingFunction::EaseOutElasticD},
    {&EasingFunction::EaseInOutElastic, &EasingFunction::EaseInOutElasticD},
    {&EasingFunction::EaseInBounce, &EasingFunction::EaseInBounceD},
    {&EasingFunction::EaseOutBounce, &EasingFunction::EaseOutBounceD},
    {&EasingFunction::EaseInOutBounce, &EasingFunction::EaseInOutBounceD},
}};
// Catches a missing or extra row, but not two rows in the wrong order: the position alone links a
// row to its Ease value, so a new kind must go in at the same place in both.
static_assert(kEntries.size() == static_cast<size_t>(EasingFunction::Ease::EaseInOutBounce) + 1);

const Entry* findEntry(EasingFunction::Ease ease)
{
    const auto index = static_cast<int>(ease);
    // An Ease can hold a number outside its named values, for example after a cast from stored
    // data, so both ends are tested before indexing.
    if (index < 0 || index >= static_cast<int>(kEntries.size()))
        return nullptr;
    return &kEntries[static_cast<size_t>(index)];
}

} // namespace

// Returns a null pointer for a value outside the table, so a caller must test the result before
// calling it, as Evaluate does.
Function EasingFunction::GetEasingFunction(Ease easingFunction)
{
    const Entry* entry = findEntry(easingFunction);
    return entry ? entry->curve : nullptr;
}

Function EasingFunction::GetEasingFunctionDerivative(Ease easingFunction)
{
    const Entry* entry = findEntry(easingFunction);
    return entry ? entry->derivative : nullptr;
}

float EasingFunction::Evaluate(Ease ease, float start, float end, float value)
{
    const Function curve = GetEasingFunction(ease);
    // An unknown kind falls back to Linear, clamp included: from 0 to 10 at value 2 it gives 10.
    return curve ? curve(start, end, value) : Linear(start, end, value);
}

} // namespace engine
