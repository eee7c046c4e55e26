// Frame cost of each cultivation scene once its entrance has settled, with every item bought: the
// null renderer (the game's and engine's CPU work alone) and the GL renderer on SDL's offscreen
// context (main-thread CPU including the driver's submission). Frames step at 24 per second on the
// virtual clock; the CPU column is the main thread's. Counters report one frame's draw calls.
// The second argument switches the scenery's ambient motion (its animators) off (0) or on (1).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "BenchDisplay.h"
#include "tests/e2e/CultivateStage.h"

using namespace engine;

namespace {

void runScene(benchmark::State& state, Display& display)
{
    Renderer& renderer = display.renderer();
    std::filesystem::path user = std::filesystem::temp_directory_path() / ("grove-bench-" + std::to_string(::getpid()));
    cultivatestage::useDataFolders(GROVE_APP_DATA_DIR, user);
    RenderSystem system(renderer, [&display] { return display.size(); });
    // Opened once to count its items, then again with all of them bought.
    int scene = int(state.range(0));
    if (!cultivatestage::openScene(scene, 0) ||
        !cultivatestage::openScene(scene, int(CultivateSceneMgr::Instance()->itemSonList.size()))) {
        state.SkipWithError("the scene did not load");
        return;
    }
    if (state.range(1) == 0)
        for (Scene* loaded : World::get().loadedScenes())
            for (GameObject* root : loaded->rootObjects())
                for (Animator* animator : root->GetComponentsInChildren<Animator>())
                    animator->setEnabled(false);
    for (int i = 0; i < 72; ++i)
        World::get().step(1.0 / 24);
    for (auto _ : state) {
        // Every frame is drawn, as if something always moved (without ambient motion walkers do stop
        // now and then).
        renderer.invalidate();
        World::get().step(1.0 / 24);
        display.present();
    }
    state.counters["drawCalls"] = renderer.stats().drawCalls;
    state.counters["shadowDrawCalls"] = renderer.stats().shadowDrawCalls;
    state.counters["triangles"] = renderer.stats().triangles;
    std::filesystem::remove_all(user);
}

void BM_CultivateSceneNull(benchmark::State& state)
{
    if (std::unique_ptr<Display> display = OpenBenchDisplay(state, DisplayKind::Null)) {
        runScene(state, *display);
        World::reset();
    }
}
BENCHMARK(BM_CultivateSceneNull)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->ArgNames({"scene", "ambient"})->Unit(benchmark::kMillisecond);

void BM_CultivateSceneGl(benchmark::State& state)
{
    if (std::unique_ptr<Display> display = OpenBenchDisplay(state, DisplayKind::Offscreen)) {
        runScene(state, *display);
        World::reset();
    }
}
BENCHMARK(BM_CultivateSceneGl)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->ArgNames({"scene", "ambient"})->Unit(benchmark::kMillisecond);

} // namespace
