// Tweens: a value that moves from a start to an end over a given time along an easing curve. Widgets
// and scene effects step them with their own frame time, so a tween keeps pace with the clock in use
// (a virtual clock in tests, one frame a second during a focus session) and always ends on its end.
#pragma once

namespace engine {

/// Easing curves over 0..1; each starts at 0 and ends at 1.
enum class TweenEase {
    Linear,
    /// Fast start, gentle landing; never passes 1.
    OutCubic,
    /// Passes 1 by about a tenth, then settles back: a small pop.
    OutBack,
    /// Slow start and end.
    InOutSine,
};

/// The curve `ease` at `t`, with `t` held to 0..1.
float easeValue(TweenEase ease, float t);

/// A float moving from `from` to `to` over `duration` seconds.
class Tween {
public:
    /// Starts again from `from`; a duration of 0 or less is at `to` at once.
    void start(float from, float to, float duration, TweenEase ease = TweenEase::OutCubic);
    /// Moves on by `seconds` and returns the new value.
    float advance(float seconds);
    /// Lands on the end at once.
    void finish();

    float value() const;
    /// 0 at the start, 1 at the end (and before any start).
    float progress() const;
    bool running() const { return m_running; }
    float from() const { return m_from; }
    float to() const { return m_to; }

private:
    float m_from = 0.0f;
    float m_to = 0.0f;
    float m_duration = 0.0f;
    float m_elapsed = 0.0f;
    TweenEase m_ease = TweenEase::OutCubic;
    bool m_running = false;
};

} // namespace engine
