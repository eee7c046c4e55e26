/*
 * Steps a float along an easing curve. advance only adds up elapsed time and clears the running
 * flag at the end, while value derives the result afresh from progress, so reading it has no side
 * effects.
 */
#include "engine/core/Tween.h"

#include <algorithm>
#include <cmath>

namespace engine {

float easeValue(TweenEase ease, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case TweenEase::Linear:
        return t;
    case TweenEase::OutCubic: {
        float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case TweenEase::OutBack: {
        // The usual overshoot constant: a peak about 10 % past the end.
        constexpr float kBack = 1.70158f;
        float u = t - 1.0f;
        // With u from -1 to 0, the start gives 1 + (-2.70158 + 1.70158) = 0 and the end gives 1.
        return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
    }
    case TweenEase::InOutSine:
        return 0.5f - 0.5f * std::cos(t * 3.14159265f);
    }
    return t;
}

void Tween::start(float from, float to, float duration, TweenEase ease)
{
    m_from = from;
    m_to = to;
    m_duration = duration;
    m_elapsed = 0.0f;
    m_ease = ease;
    m_running = true;
}

float Tween::advance(float seconds)
{
    if (m_running) {
        // Negative time counts as 0, so a tween can't run backwards.
        m_elapsed += std::max(seconds, 0.0f);
        if (m_elapsed >= m_duration)
            m_running = false;
    }
    return value();
}

void Tween::finish()
{
    m_elapsed = m_duration;
    m_running = false;
}

float Tween::progress() const
{
    // Also keeps a zero duration out of the division below.
    if (!m_running || m_duration <= 0.0f)
        return 1.0f;
    return std::clamp(m_elapsed / m_duration, 0.0f, 1.0f);
}

float Tween::value() const
{
    float p = progress();
    // The end exactly, not the curve's rounding of it.
    if (p >= 1.0f)
        return m_to;
    return m_from + (m_to - m_from) * easeValue(m_ease, p);
}

} // namespace engine
