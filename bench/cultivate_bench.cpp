// Frame cost of each cultivation scene once its entrance has settled, with every item bought: the
// null renderer (the game's and engine's CPU work alone) and the GL renderer on SDL's offscreen
// context (main-thread CPU including the driver's submission). Frames step at 24 per second on the
// virtual clock; the CPU column is the main thread's. Counters report one frame's work (FrameFigures.h).
// The second argument switches the scenery's ambient motion (its animators) off (0) or on (1).
// The focus panel cases show the first scene with the opaque focus panel open at 24 frames a second
// (session 0) or run a focus session behind it (session 1), one frame a second, each with a new
// countdown and sun; on GL without and with multisampling, with the picture kept between frames or not.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <unistd.h>

#include "BenchDisplay.h"
#include "FrameFigures.h"
#include "PanelOpenings.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/display/Runner.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphCache.h"
#include "engine/ui/Selectable.h"
#include "game/CultivateScene/UI/CultivateBotPanel.h"
#include "game/CultivateScene/UI/MoneyPanel.h"
#include "game/CultivateScene/UI/StartFocusPanel.h"
#include "game/Framework/UI/UIMgr.h"
#include "support/game/CultivateStage.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 24;

std::filesystem::path UserFolder()
{
    return std::filesystem::temp_directory_path() / ("grove-bench-" + std::to_string(::getpid()));
}

// Runs a frame per iteration, the world drawn again each time as if something always moved (a walker
// that stops, a still panel), then reports the process's CPU and the frame's figures.
void measureFrames(benchmark::State& state, Runner& runner, Display& display)
{
    ProcessCpu cpu;
    BenchMeasuring().worldAlwaysMoves = true;
    for (auto _ : state)
        runner.frame();
    BenchMeasuring().worldAlwaysMoves = false;
    cpu.report(state);
    ReportFrameFigures(state, runner, display);
}

void runScene(benchmark::State& state, Display& display)
{
    std::filesystem::path user = UserFolder();
    cultivatestage::useDataFolders(GROVE_APP_DATA_DIR, user);
    Runner runner(display, {.virtualTime = true, .frameSeconds = kFrame});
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
        runner.frame();
    measureFrames(state, runner, display);
    std::filesystem::remove_all(user);
}

void BM_CultivateSceneNull(benchmark::State& state)
{
    if (std::unique_ptr<Display> display = OpenBenchDisplay(state, DisplayKind::Null)) {
        runScene(state, *display);
        World::reset();
    }
}
BENCHMARK(BM_CultivateSceneNull)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->ArgNames({"scene", "ambient"})
    ->Unit(benchmark::kMillisecond);

void BM_CultivateSceneGl(benchmark::State& state)
{
    if (std::unique_ptr<Display> display = OpenBenchDisplay(state, DisplayKind::Offscreen)) {
        runScene(state, *display);
        World::reset();
    }
}
BENCHMARK(BM_CultivateSceneGl)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->ArgNames({"scene", "ambient"})
    ->Unit(benchmark::kMillisecond);

StartFocusPanel* FocusPanel()
{
    GameObject* panel = GameObject::Find("StartFocusPanel");
    return panel && panel->activeInHierarchy() ? panel->GetComponent<StartFocusPanel>() : nullptr;
}

void Press(const char* button)
{
    if (GameObject* found = GameObject::Find(button))
        found->GetComponent<Button>()->press();
}

// The first scene as a session shows it: the money pills, the bottom bar and the focus panel open
// (range 0: a session running, stepped a second a frame).
void runFocus(benchmark::State& state, Display& display)
{
    std::optional<Runner> runner;
    runner.emplace(display, RunnerDesc{.virtualTime = true, .frameSeconds = kFrame});
    std::filesystem::path user = UserFolder();
    cultivatestage::useDataFolders(GROVE_APP_DATA_DIR, user);
    GlyphCache::resetAll();
    Font::setFolder(std::filesystem::path(GROVE_APP_DATA_DIR) / "Fonts");
    Canvas::setScreenSize(display.size());
    if (!UIMgr::Instance()->uiCamera || !cultivatestage::openScene(0, 8) || !Camera::main()) {
        state.SkipWithError("the scene did not load, or another benchmark reset the panels' world");
        return;
    }
    Camera::main()->cameraStack().emplace_back(UIMgr::Instance()->uiCamera.get());
    UIMgr::Instance()->ShowPanel<MoneyPanel>(E_UILayer::Middle);
    UIMgr::Instance()->ShowPanel<CultivateBotPanel>(E_UILayer::Middle);
    UIMgr::Instance()->ShowPanel<StartFocusPanel>(E_UILayer::Middle);
    if (!StepUntil([] { return FocusPanel() != nullptr; }, *runner, 240)) {
        state.SkipWithError("the focus panel never showed");
        return;
    }
    const bool session = state.range(0) != 0;
    if (session)
        Press("btuStartFocus");
    for (int i = 0; i < 48; ++i)
        runner->frame();
    if (session)
        runner.emplace(display, RunnerDesc{.virtualTime = true, .frameSeconds = 1.0});
    measureFrames(state, *runner, display);
    // The panel outlives the run: its session ends here, so the next run starts from a full countdown.
    if (session)
        Press("btuReset");
    UIMgr::Instance()->HidePanel<StartFocusPanel>();
    UIMgr::Instance()->HidePanel<CultivateBotPanel>();
    UIMgr::Instance()->HidePanel<MoneyPanel>();
    runner->frame();
    std::filesystem::remove_all(user);
}

void BM_FocusPanelNull(benchmark::State& state)
{
    if (std::unique_ptr<Display> display = OpenBenchDisplay(state, DisplayKind::Null))
        runFocus(state, *display);
}
BENCHMARK(BM_FocusPanelNull)->Arg(0)->Arg(1)->ArgName("session")->Unit(benchmark::kMillisecond);

// Range 1: samples a pixel asked for (the window's default is 4). Range 2: the picture kept in a
// target of the renderer's own, each frame redrawing only what changed (a GPU's default), or none
// kept, every frame drawn whole straight into the window (a software rasteriser's); a multisampled
// picture is always its own target. The counter keptPicture says which store it got.
void BM_FocusPanelGl(benchmark::State& state)
{
    PictureOptions picture{.multisample = int(state.range(1)),
                           .store = state.range(2) ? PictureStore::OwnTarget : PictureStore::None};
    std::unique_ptr<Display> display = OpenBenchDisplay(state, DisplayKind::Offscreen, picture);
    if (!display)
        return;
    runFocus(state, *display);
    state.counters["keptPicture"] = promiseOf(display->renderer().pictureStore()).redrawsDamageOnly;
}
BENCHMARK(BM_FocusPanelGl)
    ->ArgsProduct({{0, 1}, {0, 4}, {0, 1}})
    ->ArgNames({"session", "samples", "kept"})
    ->Unit(benchmark::kMillisecond);

} // namespace
