// Game time (scaled by timeScale), real time, frame time and the frame counter of the world.
#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0.0;         // game seconds since start
    double unscaledTime = 0.0; // real seconds of frames since start (clamped stalls included as clamped)
    double realtime = 0.0;     // real seconds since start
    double fixedTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    std::uint64_t frameCount = 0;
    int targetFrameRate = 24;
    bool inFixedStep = false;
};

/// Read access to the world's clock, as game code expects it.
class Time {
public:
    static double time();
    static float deltaTime();
    static float unscaledDeltaTime();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static float fixedDeltaTime();
    static std::uint64_t frameCount();
    static float timeScale();
    static void setTimeScale(float scale);
    /// Frames per second the main loop paces to.
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    /// The local wall-clock time in 100-nanosecond ticks since 1970-01-01 00:00 local time. On the
    /// virtual clock it is a fixed date plus the virtual real time, so seeded runs repeat exactly.
    static std::int64_t localTimeTicks();
};

} // namespace engine
