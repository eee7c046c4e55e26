// Frame cost of each cultivation scene once its entrance has settled, with half of its items bought:
// the null renderer (the game's and engine's CPU work alone) and the GL renderer on SDL's offscreen
// context (main-thread CPU including the driver's submission). Frames step at 24 per second on the
// virtual clock; the CPU column is the main thread's. Counters report one frame's work (FrameFigures.h).
// The focus panel cases show the first scene with the opaque focus panel open at 24 frames a second
// (session 0) or run a focus session behind it (session 1), one frame a second, each with a new
// countdown and sun; on GL without and with multisampling.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "FrameFigures.h"
#include "OffscreenGl.h"
#include "PanelOpenings.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphCache.h"
#include "engine/ui/Selectable.h"
#include "game/CultivateScene/UI/StartFocusPanel.h"
#include "game/Framework/UI/UIMgr.h"
#include "tests/e2e/CultivateStage.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 24;

std::filesystem::path UserFolder()
{
    return std::filesystem::temp_directory_path() / ("grove-bench-" + std::to_string(::getpid()));
}

void runScene(benchmark::State& state, Renderer& renderer, OffscreenGl* gl)
{
    std::filesystem::path user = UserFolder();
    cultivatestage::useDataFolders(GROVE_APP_DATA_DIR, user);
    RenderSystem system(renderer, [] { return glm::ivec2(540, 960); });
    if (!cultivatestage::openScene(int(state.range(0)), 8)) {
        state.SkipWithError("the scene did not load");
        return;
    }
    for (int i = 0; i < 72; ++i)
        World::get().step(kFrame);
    ProcessCpu cpu;
    for (auto _ : state) {
        // Every frame is drawn, as if something always moved (walkers do stop now and then).
        renderer.invalidate();
        World::get().step(kFrame);
        if (gl)
            gl->window->present();
    }
    cpu.report(state);
    ReportFrameFigures(state, renderer, gl ? gl->renderer.get() : nullptr, kFrame);
    std::filesystem::remove_all(user);
}

void BM_CultivateSceneNull(benchmark::State& state)
{
    NullRenderer renderer;
    runScene(state, renderer, nullptr);
    World::reset();
}
BENCHMARK(BM_CultivateSceneNull)->DenseRange(0, 3)->ArgName("scene")->Unit(benchmark::kMillisecond);

void BM_CultivateSceneGl(benchmark::State& state)
{
    std::string error;
    OffscreenGl gl = OffscreenGl::open(error);
    if (!gl.renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    runScene(state, *gl.renderer, &gl);
    World::reset();
    gl.renderer.reset();
}
BENCHMARK(BM_CultivateSceneGl)->DenseRange(0, 3)->ArgName("scene")->Unit(benchmark::kMillisecond);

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

// The first scene with the focus panel open (range 0: a session running, stepped a second a frame).
void runFocus(benchmark::State& state, Renderer& renderer, OffscreenGl* gl)
{
    RenderSystem system(renderer, [] { return glm::ivec2(540, 960); });
    std::filesystem::path user = UserFolder();
    cultivatestage::useDataFolders(GROVE_APP_DATA_DIR, user);
    GlyphCache::resetAll();
    GlyphCache::setFontFolder(std::filesystem::path(GROVE_APP_DATA_DIR) / "Fonts");
    Canvas::setScreenSize({540, 960});
    if (!UIMgr::Instance()->uiCamera || !cultivatestage::openScene(0, 8) || !Camera::main()) {
        state.SkipWithError("the scene did not load, or another benchmark reset the panels' world");
        return;
    }
    Camera::main()->cameraStack().emplace_back(UIMgr::Instance()->uiCamera.get());
    UIMgr::Instance()->ShowPanel<StartFocusPanel>(E_UILayer::Middle);
    if (!StepUntil([] { return FocusPanel() != nullptr; }, gl ? gl->window.get() : nullptr, kFrame, 240)) {
        state.SkipWithError("the focus panel never showed");
        return;
    }
    const bool session = state.range(0) != 0;
    if (session)
        Press("btuStartFocus");
    const double frame = session ? 1.0 : kFrame;
    for (int i = 0; i < 48; ++i)
        World::get().step(kFrame);
    ProcessCpu cpu;
    for (auto _ : state) {
        // The world behind the panel is drawn every frame, as if a walker always moved.
        renderer.invalidate();
        World::get().step(frame);
        if (gl)
            gl->window->present();
    }
    cpu.report(state);
    ReportFrameFigures(state, renderer, gl ? gl->renderer.get() : nullptr, frame);
    // The panel outlives the run: its session ends here, so the next run starts from a full countdown.
    if (session)
        Press("btuReset");
    UIMgr::Instance()->HidePanel<StartFocusPanel>();
    World::get().step(kFrame);
    std::filesystem::remove_all(user);
}

void BM_FocusPanelNull(benchmark::State& state)
{
    NullRenderer renderer;
    runFocus(state, renderer, nullptr);
}
BENCHMARK(BM_FocusPanelNull)->Arg(0)->Arg(1)->ArgName("session")->Unit(benchmark::kMillisecond);

// Range 1: samples a pixel asked for (the window's default is 4); the counter says what the context gave.
void BM_FocusPanelGl(benchmark::State& state)
{
    std::string error;
    OffscreenGl gl = OffscreenGl::open(error);
    if (!gl.renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    int samples = gl.renderer->setMultisample(int(state.range(1)));
    runFocus(state, *gl.renderer, &gl);
    state.counters["multisamples"] = samples;
    gl.renderer.reset();
}
BENCHMARK(BM_FocusPanelGl)->ArgsProduct({{0, 1}, {0, 4}})->ArgNames({"session", "samples"})->Unit(benchmark::kMillisecond);

} // namespace
