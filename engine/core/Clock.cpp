#include "engine/core/Clock.h"

#include <algorithm>
#include <thread>

namespace engine {

RealClock::RealClock(std::function<void(double)> waiter)
    : m_start(std::chrono::steady_clock::now()), m_waiter(std::move(waiter))
{
}

double RealClock::now() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

void RealClock::sleepUntil(double t)
{
    // The waiter may wake early (an input event); loop until the deadline has really passed.
    for (double left = t - now(); left > 0.0; left = t - now()) {
        if (m_waiter)
            m_waiter(left);
        else
            std::this_thread::sleep_until(m_start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                        std::chrono::duration<double>(t)));
    }
}

FramePacer::FramePacer(Clock& clock) : m_clock(clock), m_lastFrame(clock.now()), m_deadline(m_lastFrame) {}

double FramePacer::maxStep(int fps)
{
    double frame = fps > 0 ? 1.0 / fps : 0.0;
    return std::max(1.0 / 3.0, frame);
}

double FramePacer::untilNextFrame(int fps) const
{
    if (!m_started || fps <= 0)
        return 0.0;
    double deadline = (fps != m_fps ? m_lastFrame : m_deadline) + 1.0 / fps;
    return std::max(0.0, deadline - m_clock.now());
}

double FramePacer::waitNextFrame(int fps)
{
    if (!m_started && fps > 0) {
        // The first frame is due at once: start-up has kept the player waiting long enough.
        m_started = true;
        m_fps = fps;
        m_lastFrame = m_deadline = m_clock.now();
        return 1.0 / fps;
    }
    m_started = true;
    if (fps > 0) {
        double interval = 1.0 / fps;
        if (fps != m_fps) {
            // A new rate starts its deadlines from the last frame, not from the old schedule.
            m_deadline = m_lastFrame;
            m_fps = fps;
        }
        m_deadline += interval;
        double now = m_clock.now();
        if (now > m_deadline + maxStep(fps))
            m_deadline = now; // a long stall: start a fresh schedule instead of racing to catch up
        m_clock.sleepUntil(m_deadline);
    }
    double now = m_clock.now();
    double delta = std::min(now - m_lastFrame, maxStep(fps));
    m_lastFrame = now;
    return delta;
}

} // namespace engine
