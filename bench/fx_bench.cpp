// Frame cost of particle effects: simulation plus the camera-facing batch mesh of each system.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchDisplay.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/display/Runner.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// 2 000 live particles in 20 looping systems (world space, gravity, drag, size and colour over
// lifetime, spin), with a camera so each system rebuilds its mesh every frame. Measured: one frame of
// the program on the main thread, drawn by the null renderer (the GL driver's work not included).
void BM_LiveParticles(benchmark::State& state)
{
    World::reset();
    std::unique_ptr<Display> display = OpenBenchDisplay(state, DisplayKind::Null);
    if (!display)
        return;
    Application::setVirtualTime(true);
    registerFxTypes();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->transform()->setPosition({0, 5, -20});

    const int systems = 20;
    const int perSystem = int(state.range(0)) / systems;
    std::vector<ParticleSystem*> all;
    for (int i = 0; i < systems; ++i) {
        GameObject* o = GameObject::Create("Fx");
        o->transform()->setPosition({float(i % 5) * 3.0f, 0.0f, float(i / 5) * 3.0f});
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->Stop();
        ps->seed = std::uint32_t(i + 1);
        ps->maxParticles = perSystem;
        ps->startLifetime = {1.0f, 1.0f};
        ps->rateOverTime =
            float(perSystem) * 1.2f; // a little over what the lifetime keeps alive: the cap holds it full
        ps->startSpeed = {1.0f, 3.0f};
        ps->startSize = {0.2f, 0.4f};
        ps->startRotation = {0.0f, 360.0f};
        ps->angularVelocity = {-90.0f, 90.0f};
        ps->shape = {EmitShape::Sphere, 0.5f};
        ps->gravity = 0.3f;
        ps->drag = 0.5f;
        ps->simulationSpace = SimulationSpace::World;
        ps->sizeOverLifetime.keys = {{0.0f, 0.5f}, {0.3f, 1.0f}, {1.0f, 0.0f}};
        ps->colorOverLifetime.keys = {
            {0.0f, glm::vec4(1, 1, 1, 0)}, {0.2f, glm::vec4(1)}, {1.0f, glm::vec4(1, 0.3f, 0, 0)}};
        ps->Play();
        all.push_back(ps);
    }
    Runner runner(*display, {.virtualTime = true, .frameSeconds = 1.0 / 24});
    for (int i = 0; i < 48; ++i) // fill up
        runner.frame();
    int live = 0;
    for (auto _ : state) {
        runner.frame();
        live = 0;
        for (ParticleSystem* ps : all)
            live += ps->particleCount();
    }
    state.counters["live"] = live;
    World::reset();
}
BENCHMARK(BM_LiveParticles)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
