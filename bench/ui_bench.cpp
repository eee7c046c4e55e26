// Frame cost of the widget toolkit on the sample panel (every control kind, Chinese labels, a list of
// thirty rows): layout and draw-list building when nothing changed, when every label changed, and the
// first use of 500 CJK glyphs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphCache.h"
#include "engine/ui/Image.h"
#include "engine/ui/Registration.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

const std::filesystem::path kAppData = GROVE_APP_DATA_DIR;

Canvas* loadSamplePanel()
{
    World::reset();
    registerRenderTypes();
    registerUiTypes();
    Application::setDataPaths(kAppData, std::filesystem::temp_directory_path());
    GlyphCache::resetAll();
    Font::setFolder(kAppData / "Fonts");
    Canvas::setScreenSize({1080, 1920});
    SceneManager::setSceneFolder(kAppData / "Scenes");
    if (!SceneManager::LoadScene("uidemo"))
        return nullptr;
    GameObject* canvas = GameObject::Find("Canvas");
    Canvas* c = canvas ? canvas->GetComponent<Canvas>() : nullptr;
    if (c)
        c->drawList();
    return c;
}

void BM_UiSamplePanelColdStart(benchmark::State& state)
{
    // Start-up's share of the toolkit: scene build, font open, sprites decoded, every first glyph.
    for (auto _ : state) {
        Sprites::clear();
        Canvas* canvas = loadSamplePanel();
        if (!canvas) {
            state.SkipWithError("the sample panel scene did not load");
            return;
        }
    }
    World::reset();
}

void BM_UiSamplePanelUnchanged(benchmark::State& state)
{
    Canvas* canvas = loadSamplePanel();
    if (!canvas) {
        state.SkipWithError("the sample panel scene did not load");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(canvas->drawList().vertices.size());
    World::reset();
}

void BM_UiSamplePanelWholeFrameIdle(benchmark::State& state)
{
    // The world's frame with the panel on screen: the event system's raycast, the list's late update.
    if (!loadSamplePanel()) {
        state.SkipWithError("the sample panel scene did not load");
        return;
    }
    World& world = World::get();
    world.step(1.0 / 24);
    for (auto _ : state)
        world.step(1.0 / 24);
    World::reset();
}

void BM_UiSamplePanelEveryLabelChanges(benchmark::State& state)
{
    Canvas* canvas = loadSamplePanel();
    if (!canvas) {
        state.SkipWithError("the sample panel scene did not load");
        return;
    }
    std::vector<TextBase*> labels = canvas->gameObject()->GetComponentsInChildren<TextBase>(true);
    int round = 0;
    for (auto _ : state) {
        ++round;
        // Digits cycle so the glyphs are cached, as in a running game; the text itself is new each frame.
        for (std::size_t i = 0; i < labels.size(); ++i)
            labels[i]->setText("角色 " + std::to_string((round + int(i)) % 1000) + " 号");
        benchmark::DoNotOptimize(canvas->drawList().vertices.size());
    }
    state.counters["labels"] = double(labels.size());
    World::reset();
}

void BM_UiFirstUseOf500CjkGlyphs(benchmark::State& state)
{
    Application::setDataPaths(kAppData, std::filesystem::temp_directory_path());
    Font::setFolder(kAppData / "Fonts");
    for (auto _ : state) {
        state.PauseTiming();
        GlyphCache::resetAll();
        GlyphCache* cache = GlyphCache::get();
        if (!cache) {
            state.SkipWithError("no font in the application data");
            return;
        }
        state.ResumeTiming();
        for (char32_t cp = 0x4E00; cp < 0x4E00 + 500; ++cp)
            benchmark::DoNotOptimize(cache->glyph(cp, 40, false).advance);
        GlyphCache::flushTextures();
    }
    GlyphCache::resetAll();
}

} // namespace

BENCHMARK(BM_UiSamplePanelColdStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UiSamplePanelUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiSamplePanelWholeFrameIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiSamplePanelEveryLabelChanges)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiFirstUseOf500CjkGlyphs)->Unit(benchmark::kMillisecond);
