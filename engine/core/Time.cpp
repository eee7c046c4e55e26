#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

double Time::time() { return World::get().time().time; }
float Time::deltaTime()
{
    const TimeState& t = World::get().time();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return World::get().time().unscaledDeltaTime; }
double Time::unscaledTime() { return World::get().time().unscaledTime; }
double Time::realtimeSinceStartup() { return World::get().time().realtime; }
float Time::fixedDeltaTime() { return World::get().time().fixedDeltaTime; }
std::uint64_t Time::frameCount() { return World::get().time().frameCount; }
float Time::timeScale() { return World::get().time().timeScale; }
void Time::setTimeScale(float scale) { World::get().time().timeScale = scale < 0.0f ? 0.0f : scale; }
int Time::targetFrameRate() { return World::get().time().targetFrameRate; }
void Time::setTargetFrameRate(int fps) { World::get().time().targetFrameRate = fps; }

} // namespace engine
