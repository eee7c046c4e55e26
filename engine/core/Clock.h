// Clocks and frame pacing. The real clock sleeps to meet the target frame rate on absolute deadlines
// (no drift); the virtual clock advances exactly one frame interval per frame and never sleeps.
#pragma once

#include <chrono>
#include <functional>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    /// Seconds since the clock was made.
    virtual double now() const = 0;
    /// Returns once now() >= t (at once when t has passed).
    virtual void sleepUntil(double t) = 0;
};

class RealClock : public Clock {
public:
    /// `waiter` replaces the plain sleep (a platform waits on its event queue with a timeout);
    /// it is given the seconds to wait and may return early.
    explicit RealClock(std::function<void(double seconds)> waiter = {});
    double now() const override;
    void sleepUntil(double t) override;

private:
    std::chrono::steady_clock::time_point m_start;
    std::function<void(double)> m_waiter;
};

class VirtualClock : public Clock {
public:
    double now() const override { return m_now; }
    void sleepUntil(double t) override
    {
        if (t > m_now)
            m_now = t;
    }

private:
    double m_now = 0.0;
};

/// Paces frames against a clock and reports each frame's real duration, with long stalls clamped.
class FramePacer {
public:
    explicit FramePacer(Clock& clock);

    /// Waits for the next frame at `fps` frames per second (fps <= 0: no waiting) and returns
    /// the seconds since the previous frame, clamped to maxStep(fps). The first frame is due at
    /// once and counts as one interval.
    double waitNextFrame(int fps);
    /// Seconds until waitNextFrame(fps) would return without waiting (0 when the frame is due).
    double untilNextFrame(int fps) const;
    /// The longest step a stall (a suspended app, a debugger) may produce; never shorter than one frame.
    static double maxStep(int fps);

private:
    Clock& m_clock;
    double m_lastFrame;
    double m_deadline;
    int m_fps = 0;
    bool m_started = false;
};

} // namespace engine
