// The focus history: reading ten years of daily use (70 000 sessions) from the log, appending one
// session with its flush to the real disk, and opening the statistics panel over the first
// cultivation scene with a year of sessions until its first frame, with the null renderer and the
// GL renderer on SDL's offscreen context (540 × 960, frames at 24 per second on the virtual clock).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "BenchDisplay.h"
#include "PanelOpenings.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/display/Runner.h"
#include "engine/os/DurableFile.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphCache.h"
#include "game/CultivateScene/UI/FocusStatsPanel.h"
#include "game/Data/FocusHistory.h"
#include "game/Data/FocusLog.h"
#include "game/Framework/UI/UIMgr.h"
#include "support/game/CultivateStage.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

constexpr double kHistoryFrame = 1.0 / 24;
constexpr int kGiveUpAfter = 240;

fs::path Folder(const char* what)
{
    fs::path folder =
        fs::temp_directory_path() / ("grove-bench-history-" + std::string(what) + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// `count` sessions, `perDay` a day, ending today.
std::string History(int count, int perDay)
{
    const std::int64_t today = std::int64_t(::time(nullptr)) / 86400 * 86400;
    std::string text;
    for (int i = 0; i < count; ++i) {
        std::int64_t start = today - std::int64_t((count - 1 - i) / perDay) * 86400 + 9 * 3600 + (i % perDay) * 3600;
        text += FocusLog::FormatLine(FocusSession{
            .start = start, .end = start + 1500, .offset = 8 * 3600, .planned = 1500, .focused = 1500, .earned = 1500});
    }
    return text;
}

void BM_FocusLogRead70000(benchmark::State& state)
{
    fs::path path = Folder("read") / FocusLog::kFileName;
    std::string error;
    if (!DurableFile::write(path, History(70000, 19), {}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::size_t sessions = 0;
    for (auto _ : state)
        sessions = FocusLog::Read(path).sessions.size();
    state.counters["sessions"] = double(sessions);
    state.counters["bytes"] = double(fs::file_size(path));
    fs::remove_all(path.parent_path());
}
BENCHMARK(BM_FocusLogRead70000)->Unit(benchmark::kMillisecond);

void BM_FocusLogAppend(benchmark::State& state)
{
    fs::path path = Folder("append") / FocusLog::kFileName;
    const FocusSession session{
        .start = 1772413200, .end = 1772414700, .offset = 8 * 3600, .planned = 1500, .focused = 1500, .earned = 1500};
    std::string error;
    for (auto _ : state)
        if (!FocusLog::Append(path, session, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    fs::remove_all(path.parent_path());
}
BENCHMARK(BM_FocusLogAppend)->Unit(benchmark::kMillisecond);

bool StatsShown()
{
    GameObject* panel = GameObject::Find("FocusStatsPanel");
    return panel && panel->activeInHierarchy();
}

// Shows the panel and runs frames until one has drawn it; the frames it took, or 0 when it never came.
int OpenStats(Runner& runner)
{
    UIMgr::Instance()->ShowPanel<FocusStatsPanel>(E_UILayer::Top);
    return StepUntil(StatsShown, runner, kGiveUpAfter);
}

void CloseStats(Runner& runner)
{
    UIMgr::Instance()->HidePanel<FocusStatsPanel>();
    runner.frame();
}

void RunStatsOpen(benchmark::State& state, Display& display)
{
    Renderer& renderer = display.renderer();
    Runner runner(display, {.virtualTime = true, .frameSeconds = kHistoryFrame});
    const fs::path data = GROVE_APP_DATA_DIR;
    const fs::path user = Folder("panel");
    cultivatestage::useDataFolders(data, user);
    std::string error;
    // A year of four sessions a day, read as the scene opens (once a process: the history's owner
    // keeps it, as in the game).
    if (!DurableFile::write(user / FocusLog::kFileName, History(365 * 4, 4), {}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    GlyphCache::resetAll();
    Font::setFolder(data / "Fonts");
    Canvas::setScreenSize(display.size());
    if (!UIMgr::Instance()->uiCamera || !cultivatestage::openScene(0, 8) || !Camera::main()) {
        state.SkipWithError("the scene did not load, or another benchmark reset the panels' world");
        return;
    }
    Camera::main()->cameraStack().emplace_back(UIMgr::Instance()->uiCamera.get());
    runner.frame();
    if (!TimeOpenings(
            state, [&runner] { return OpenStats(runner); }, [&runner] { CloseStats(runner); }, "framesToShow",
            "the statistics panel never showed"))
        return;
    state.counters["sessions"] = double(FocusHistory::Instance()->Sessions().size());
    // The figures of a frame that shows the panel, not of the one that hid it.
    OpenStats(runner);
    state.counters["drawCalls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = renderer.stats().triangles;
    CloseStats(runner);
    fs::remove_all(user);
}

void BM_FocusStatsOpenYearNull(benchmark::State& state)
{
    if (std::unique_ptr<Display> display = OpenBenchDisplay(state, DisplayKind::Null))
        RunStatsOpen(state, *display);
}
BENCHMARK(BM_FocusStatsOpenYearNull)->Unit(benchmark::kMillisecond);

void BM_FocusStatsOpenYearGl(benchmark::State& state)
{
    if (std::unique_ptr<Display> display = OpenBenchDisplay(state, DisplayKind::Offscreen))
        RunStatsOpen(state, *display);
}
BENCHMARK(BM_FocusStatsOpenYearGl)->Unit(benchmark::kMillisecond);

} // namespace
