// Easing curves f(start, end, value) = start + (end - start) * shape(value), value running from 0
// to 1, with their derivatives (suffix D). Only Linear and Spring clamp value; the others
// extrapolate. InOut curves run the In shape on the first half and the Out shape on the second.
// Derivatives are taken with respect to value, except that the InOut derivatives other than
// EaseInOutSineD are taken with respect to 2 * value on each half (half the true slope), and
// EaseInElasticD mirrors EaseOutElasticD rather than differentiating its own curve.
#pragma once

namespace engine {

class EasingFunction {
public:
    /// The curves in their stored order; values 0 to 31.
    enum class Ease : int {
        Linear,
        EaseInSine,
        EaseOutSine,
        EaseInOutSine,
        EaseInQuad,
        EaseOutQuad,
        EaseInOutQuad,
        EaseInCubic,
        EaseOutCubic,
        EaseInOutCubic,
        EaseInQuart,
        EaseOutQuart,
        EaseInOutQuart,
        EaseInQuint,
        EaseOutQuint,
        EaseInOutQuint,
        EaseInExpo,
        EaseOutExpo,
        EaseInOutExpo,
        EaseInCirc,
        EaseOutCirc,
        EaseInOutCirc,
        Spring,
        EaseInBack,
        EaseOutBack,
        EaseInOutBack,
        EaseInElastic,
        EaseOutElastic,
        EaseInOutElastic,
        EaseInBounce,
        EaseOutBounce,
        EaseInOutBounce,
    };

    /// A curve or a derivative: (start, end, value) to a float.
    using Function = float (*)(float s, float e, float v);

    /// ln 2, the factor the exponential derivatives carry.
    static constexpr float NATURAL_LOG_OF_2 = 0.6931472f;

    /// The curve named by `easingFunction`, or nullptr for a value outside the enumeration.
    static Function GetEasingFunction(Ease easingFunction);
    /// The derivative of that curve, or nullptr for a value outside the enumeration.
    static Function GetEasingFunctionDerivative(Ease easingFunction);
    /// The curve `ease` from `start` to `end` at `value`; a value outside the enumeration (a mistyped
    /// setting) eases linearly rather than crashing.
    static float Evaluate(Ease ease, float start, float end, float value);

    /// Straight line, value clamped to [0, 1].
    static float Linear(float start, float end, float value);
    /// Overshooting settle, value clamped to [0, 1].
    static float Spring(float start, float end, float value);
    /// Quarter-period sine curves.
    static float EaseInSine(float start, float end, float value);
    static float EaseOutSine(float start, float end, float value);
    static float EaseInOutSine(float start, float end, float value);
    /// Power curves of degree 2 to 5.
    static float EaseInQuad(float start, float end, float value);
    static float EaseOutQuad(float start, float end, float value);
    static float EaseInOutQuad(float start, float end, float value);
    static float EaseInCubic(float start, float end, float value);
    static float EaseOutCubic(float start, float end, float value);
    static float EaseInOutCubic(float start, float end, float value);
    static float EaseInQuart(float start, float end, float value);
    static float EaseOutQuart(float start, float end, float value);
    static float EaseInOutQuart(float start, float end, float value);
    static float EaseInQuint(float start, float end, float value);
    static float EaseOutQuint(float start, float end, float value);
    static float EaseInOutQuint(float start, float end, float value);
    /// Base-2 exponential curves; no special case at the ends, so In starts 2^-10 of the range off.
    static float EaseInExpo(float start, float end, float value);
    static float EaseOutExpo(float start, float end, float value);
    static float EaseInOutExpo(float start, float end, float value);
    /// Quarter-circle curves; NaN outside [0, 1].
    static float EaseInCirc(float start, float end, float value);
    static float EaseOutCirc(float start, float end, float value);
    static float EaseInOutCirc(float start, float end, float value);
    /// Curves that pull back before moving (overshoot 1.70158, 2.5949095 for InOut).
    static float EaseInBack(float start, float end, float value);
    static float EaseOutBack(float start, float end, float value);
    static float EaseInOutBack(float start, float end, float value);
    /// Decaying oscillations (period 0.3) that hit start at 0 and end at 1 exactly.
    static float EaseInElastic(float start, float end, float value);
    static float EaseOutElastic(float start, float end, float value);
    static float EaseInOutElastic(float start, float end, float value);
    /// Piecewise parabolic bounces.
    static float EaseInBounce(float start, float end, float value);
    static float EaseOutBounce(float start, float end, float value);
    static float EaseInOutBounce(float start, float end, float value);

    /// end - start inside [0, 1], 0 where Linear is clamped.
    static float LinearD(float start, float end, float value);
    /// Slope of Spring inside [0, 1], 0 where it is clamped.
    static float SpringD(float start, float end, float value);
    /// Derivatives of the curves above, under the conventions of the file note.
    static float EaseInSineD(float start, float end, float value);
    static float EaseOutSineD(float start, float end, float value);
    static float EaseInOutSineD(float start, float end, float value);
    static float EaseInQuadD(float start, float end, float value);
    static float EaseOutQuadD(float start, float end, float value);
    static float EaseInOutQuadD(float start, float end, float value);
    static float EaseInCubicD(float start, float end, float value);
    static float EaseOutCubicD(float start, float end, float value);
    static float EaseInOutCubicD(float start, float end, float value);
    static float EaseInQuartD(float start, float end, float value);
    static float EaseOutQuartD(float start, float end, float value);
    static float EaseInOutQuartD(float start, float end, float value);
    static float EaseInQuintD(float start, float end, float value);
    static float EaseOutQuintD(float start, float end, float value);
    static float EaseInOutQuintD(float start, float end, float value);
    static float EaseInExpoD(float start, float end, float value);
    static float EaseOutExpoD(float start, float end, float value);
    static float EaseInOutExpoD(float start, float end, float value);
    static float EaseInCircD(float start, float end, float value);
    static float EaseOutCircD(float start, float end, float value);
    static float EaseInOutCircD(float start, float end, float value);
    static float EaseInBackD(float start, float end, float value);
    static float EaseOutBackD(float start, float end, float value);
    static float EaseInOutBackD(float start, float end, float value);
    static float EaseInElasticD(float start, float end, float value);
    static float EaseOutElasticD(float start, float end, float value);
    static float EaseInOutElasticD(float start, float end, float value);
    static float EaseInBounceD(float start, float end, float value);
    static float EaseOutBounceD(float start, float end, float value);
    static float EaseInOutBounceD(float start, float end, float value);
};

} // namespace engine
