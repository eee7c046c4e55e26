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
#include <unistd.h>

#include "BenchDisplay.h"
#include "FrameFigures.h"
#include "PanelOpenings.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/drivers/gl/GlRenderer.h"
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

// Steps and presents a frame of `frame` seconds per iteration, the world drawn again each time as if
// something always moved (a walker that stops, a still panel), then reports the process's CPU and the
// frame's figures.
void measureFrames(benchmark::State& state, Display& display, double frame)
{
    ProcessCpu cpu;
    for (auto _ : state) {
        display.renderer().redrawWorld();
        World::get().step(frame);
        display.present();
    }
    cpu.report(state);
    ReportFrameFigures(state, display.renderer(), frame);
}

void runScene(benchmark::State& state, Display& display)
{
    std::filesystem::path user = UserFolder();
    cultivatestage::useDataFolders(GROVE_APP_DATA_DIR, user);
    RenderSystem system(display.renderer(), [&display] { return display.size(); });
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
        World::get().step(kFrame);
    measureFrames(state, display, kFrame);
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
    RenderSystem system(display.renderer(), [&display] { return display.size(); });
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
    if (!StepUntil([] { return FocusPanel() != nullptr; }, display, kFrame, 240)) {
        state.SkipWithError("the focus panel never showed");
        return;
    }
    const bool session = state.range(0) != 0;
    if (session)
        Press("btuStartFocus");
    const double frame = session ? 1.0 : kFrame;
    for (int i = 0; i < 48; ++i)
        World::get().step(kFrame);
    measureFrames(state, display, frame);
    // The panel outlives the run: its session ends here, so the next run starts from a full countdown.
    if (session)
        Press("btuReset");
    UIMgr::Instance()->HidePanel<StartFocusPanel>();
    UIMgr::Instance()->HidePanel<CultivateBotPanel>();
    UIMgr::Instance()->HidePanel<MoneyPanel>();
    World::get().step(kFrame);
    std::filesystem::remove_all(user);
}

void BM_FocusPanelNull(benchmark::State& state)
{
    if (std::unique_ptr<Display> display = OpenBenchDisplay(state, DisplayKind::Null))
        runFocus(state, *display);
}
BENCHMARK(BM_FocusPanelNull)->Arg(0)->Arg(1)->ArgName("session")->Unit(benchmark::kMillisecond);

// Range 1: samples a pixel asked for (the window's default is 4); the counter says what the context gave.
// Range 2: the picture kept between frames, each redrawing only what changed (a GPU's default), or
// every frame drawn whole straight into the window (a software rasteriser's).
void BM_FocusPanelGl(benchmark::State& state)
{
    std::unique_ptr<Display> display = OpenBenchDisplay(state, DisplayKind::Offscreen, int(state.range(1)));
    if (!display)
        return;
    auto& gl = dynamic_cast<GlRenderer&>(display->renderer());
    int samples = gl.setMultisample(int(state.range(1)));
    gl.setKeepPicture(state.range(2) != 0);
    runFocus(state, *display);
    state.counters["multisamples"] = samples;
}
BENCHMARK(BM_FocusPanelGl)
    ->ArgsProduct({{0, 1}, {0, 4}, {0, 1}})
    ->ArgNames({"session", "samples", "kept"})
    ->Unit(benchmark::kMillisecond);

} // namespace
