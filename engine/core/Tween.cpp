/*
 * Moves a float along an easing curve: start stores the run, advance adds time and returns value,
 * which derives the result from progress.
 */
#include "engine/core/Tween.h"

#include <algorithm>

namespace engine {

void Tween::start(float from, float to, float duration, EasingFunction::Ease ease)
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
    // A tween that is not running reports 1, so value gives 0 before the first start and the end
    // after finish.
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
    return EasingFunction::Evaluate(m_ease, m_from, m_to, p);
}

} // namespace engine
