// Tweens: a value that moves from a start to an end over a given time along an easing curve (the curves
// of EasingFunction). Widgets
// and scene effects step them with their own frame time, so a tween keeps pace with the clock in use
// (a virtual clock in tests, one frame a second during a focus session) and always ends on its end.
#pragma once

#include "engine/core/EasingFunction.h"

namespace engine {

/// A float moving from `from` to `to` over `duration` seconds.
class Tween {
public:
    /// Starts again from `from`; a duration of 0 or less is at `to` at once.
    void start(float from, float to, float duration, EasingFunction::Ease ease = EasingFunction::Ease::EaseOutCubic);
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
    EasingFunction::Ease m_ease = EasingFunction::Ease::EaseOutCubic;
    bool m_running = false;
};

} // namespace engine
