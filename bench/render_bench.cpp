// Renderer frame cost: a scene of 1 000 static meshes sharing three materials (plus a ground and
// the sun's shadow), drawn by the null renderer (the engine's CPU work alone) and by the GL renderer
// on SDL's offscreen context (main-thread CPU including the driver's). The "moving" variants add
// 100 meshes that move every frame. Counters report one frame's work (FrameFigures.h). Frames are drawn
// even when nothing changed, except in the "Unchanged" case.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "BenchDisplay.h"
#include "FrameFigures.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRecipe.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

using namespace engine;

namespace {

MeshPtr tree()
{
    static MeshPtr mesh = bakeMeshRecipe(nlohmann::json::parse(R"({ "parts": [
        { "shape": "cylinder", "segments": 6, "color": "#9c7456", "position": [0, 0.5, 0], "scale": [0.35, 0.5, 0.35] },
        { "shape": "cone", "segments": 7, "color": "#6fbf8e", "position": [0, 1.5, 0], "scale": [2.0, 1.6, 2.0] },
        { "shape": "cone", "segments": 7, "color": "#92d9a6", "position": [0, 2.6, 0], "scale": [1.2, 1.2, 1.2] } ] })"),
                                         "bench tree")
                              .value();
    return mesh;
}

MeshRenderer* place(const MeshPtr& mesh, const glm::vec4& colour, const glm::vec3& at, bool isStatic)
{
    auto* go = GameObject::Create("Prop");
    go->transform()->setPosition(at);
    go->AddComponent<MeshFilter>()->setMesh(mesh);
    auto* r = go->AddComponent<MeshRenderer>();
    r->setColor(colour);
    r->isStatic = isStatic;
    return r;
}

// The scene: camera, sun, ground, 1 000 static props on a 40 × 25 grid (trees, spheres and boxes, or
// boxes alone to show the cost of the draw calls without the software rasteriser's vertex work);
// `moving` more that move.
std::vector<Transform*> buildScene(int moving, bool boxesOnly)
{
    World::reset();
    auto* cam = GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->transform()->setPosition({20, 14, -14});
    cam->transform()->setLocalEulerAngles({32, 0, 0});
    GameObject::Create("Sun")->AddComponent<Light>()->transform()->setLocalEulerAngles({45, -35, 0});
    auto* ground = place(Primitives::byName("plane"), {0.66f, 0.85f, 0.63f, 1}, {20, 0, 12}, true);
    ground->transform()->setLocalScale({5, 1, 3});
    const glm::vec4 palette[] = {{1, 0.85f, 0.85f, 1}, {0.85f, 1, 0.85f, 1}, {0.85f, 0.85f, 1, 1}};
    MeshPtr box = Primitives::byName("box");
    const MeshPtr meshes[] = {boxesOnly ? box : tree(), boxesOnly ? box : Primitives::byName("sphere"), box};
    for (int i = 0; i < 1000; ++i)
        place(meshes[i % 3], palette[(i / 3) % 3], {float(i % 40), 0.5f, float(i / 40)}, true);
    std::vector<Transform*> movers;
    for (int i = 0; i < moving; ++i)
        movers.push_back(
            place(meshes[1], palette[i % 3], {float(i % 20) * 2.0f, 2.0f, float(i / 20) * 2.0f}, false)->transform());
    return movers;
}

void moveAll(const std::vector<Transform*>& movers, int frame)
{
    for (std::size_t i = 0; i < movers.size(); ++i) {
        glm::vec3 p = movers[i]->position();
        p.y = 2.0f + std::sin(float(frame) * 0.1f + float(i));
        movers[i]->setPosition(p);
    }
}

// `redraw`: every frame is drawn even when nothing moved (the cost of a frame that changed); otherwise
// an unchanged frame is recognised and skipped, as the program does.
void runFrames(benchmark::State& state, Display& display, bool redraw = true)
{
    Renderer& renderer = display.renderer();
    std::vector<Transform*> movers = buildScene(int(state.range(0)), state.range(1) != 0);
    Runner runner(display, {.virtualTime = true, .frameSeconds = 1.0 / 24});
    runner.frame(); // builds the static batches once
    int frame = 0;
    ProcessCpu cpu;
    for (auto _ : state) {
        moveAll(movers, ++frame);
        if (redraw)
            renderer.invalidate();
        runner.frame();
    }
    cpu.report(state);
    ReportFrameFigures(state, runner, display);
}

void BM_NullRenderer1000Static(benchmark::State& state)
{
    if (std::unique_ptr<Display> display = OpenBenchDisplay(state, DisplayKind::Null)) {
        runFrames(state, *display);
        World::reset();
    }
}
BENCHMARK(BM_NullRenderer1000Static)
    ->ArgsProduct({{0, 100}, {0}})
    ->ArgNames({"moving", "boxes"})
    ->Unit(benchmark::kMillisecond);

void BM_GlRenderer1000Static(benchmark::State& state)
{
    if (std::unique_ptr<Display> display = OpenBenchDisplay(state, DisplayKind::Offscreen)) {
        runFrames(state, *display);
        World::reset();
    }
}
BENCHMARK(BM_GlRenderer1000Static)
    ->ArgsProduct({{0, 100}, {0, 1}})
    ->ArgNames({"moving", "boxes"})
    ->Unit(benchmark::kMillisecond);

// The static scene left alone: each frame is gathered, found equal to the last one and not drawn.
void BM_GlRenderer1000StaticUnchanged(benchmark::State& state)
{
    if (std::unique_ptr<Display> display =
            OpenBenchDisplay(state, DisplayKind::Offscreen, {.store = PictureStore::OwnTarget})) {
        runFrames(state, *display, false);
        World::reset();
    }
}
BENCHMARK(BM_GlRenderer1000StaticUnchanged)->Args({0, 0})->ArgNames({"moving", "boxes"})->Unit(benchmark::kMillisecond);

} // namespace
