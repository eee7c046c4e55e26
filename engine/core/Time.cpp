/*
 * Static accessors over the one TimeState held by the world: each call fetches it anew, so a value
 * set here shows up in the next read. localTimeTicks differs in that it can read the system clock
 * instead.
 */
#include "engine/core/Time.h"

#include <chrono>
#include <ctime>

#include "engine/core/Application.h"
#include "engine/core/World.h"

namespace engine {

double Time::time()
{
    return World::get().time().time;
}
float Time::deltaTime()
{
    // Code that multiplies by deltaTime works in both kinds of update, since inside a fixed step
    // it gets the fixed length (0.02 by default) and not the frame's.
    const TimeState& t = World::get().time();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime()
{
    return World::get().time().unscaledDeltaTime;
}
double Time::unscaledTime()
{
    return World::get().time().unscaledTime;
}
double Time::realtimeSinceStartup()
{
    return World::get().time().realtime;
}
float Time::fixedDeltaTime()
{
    return World::get().time().fixedDeltaTime;
}
std::uint64_t Time::frameCount()
{
    return World::get().time().frameCount;
}
float Time::timeScale()
{
    return World::get().time().timeScale;
}
void Time::setTimeScale(float scale)
{
    World::get().time().timeScale = scale < 0.0f ? 0.0f : scale;
}
int Time::targetFrameRate()
{
    return World::get().time().targetFrameRate;
}
void Time::setTargetFrameRate(int fps)
{
    World::get().time().targetFrameRate = fps;
}

std::int64_t Time::localTimeTicks()
{
    constexpr std::int64_t kTicksPerSecond = 10'000'000;
    if (Application::virtualTime()) {
        // 2026-01-01 00:00: any fixed date does, as long as every run starts from the same one.
        constexpr std::int64_t kVirtualEpoch = 1'767'225'600LL * kTicksPerSecond;
        return kVirtualEpoch + std::int64_t(World::get().time().realtime * double(kTicksPerSecond));
    }
    auto since = std::chrono::system_clock::now().time_since_epoch();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The system clock counts from the UTC epoch, so the zone's offset in seconds is added as
    // ticks: one hour east of UTC adds 3600 * 10,000,000 = 36,000,000,000.
    return std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>>(since)
               .count() +
           std::int64_t(local.tm_gmtoff) * kTicksPerSecond;
}

} // namespace engine
