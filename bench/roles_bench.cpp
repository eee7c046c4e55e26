// The role panels over the first cultivation scene at 540 × 960: opening the roster with twenty
// roles until its last row has been made and drawn, and one frame of the upgrade panel with its
// turning model. The null renderer (the game's and engine's CPU work alone) and the GL renderer on
// SDL's offscreen context (main-thread CPU including the driver's submission). Frames step at 24 per
// second on the virtual clock; counters report one frame's draw calls and triangles, and those of
// the model's own pass.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "BenchDisplay.h"
#include "PanelOpenings.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/display/Runner.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphCache.h"
#include "engine/ui/ModelView.h"
#include "game/CultivateScene/UI/RoleIntensifyPanel.h"
#include "game/CultivateScene/UI/RolePanel.h"
#include "game/Framework/UI/UIMgr.h"
#include "support/game/CultivateStage.h"

using namespace engine;

namespace {

constexpr int kRoles = 20;
constexpr double kRolesFrame = 1.0 / 24;
// Frames after which a run that never shows what it waits for is reported instead of hanging.
constexpr int kRolesGiveUpAfter = 2400;

// The first cultivation scene with the panels' canvas drawn over it and `roles` saved roles (the
// table's six repeated). The panel manager lives for the process, as in the game, and its canvas
// with it: these runs keep the world (a reset would take the canvas from under the manager).
bool openStage(const std::filesystem::path& user, int roles, glm::ivec2 screen)
{
    const std::filesystem::path data = GROVE_APP_DATA_DIR;
    cultivatestage::useDataFolders(data, user);
    if (!UIMgr::Instance()->uiCamera)
        return false;
    GlyphCache::resetAll();
    Font::setFolder(data / "Fonts");
    Canvas::setScreenSize(screen);
    if (!cultivatestage::openScene(0, 8))
        return false;
    GameDataMgr* game = GameDataMgr::Instance();
    game->roleInfoLise.resize(std::min(game->roleInfoLise.size(), std::size_t(6)));
    std::vector<RoleInfo> table = game->roleInfoLise;
    for (int i = int(table.size()); i < roles; ++i) {
        RoleInfo row = table[std::size_t(i) % table.size()];
        row.id = i;
        game->roleInfoLise.push_back(row);
    }
    game->roleDataList.clear();
    for (int i = 0; i < int(game->roleInfoLise.size()); ++i)
        game->roleDataList.push_back(RoleData(i, 1));
    Camera* main = Camera::main();
    if (!main)
        return false;
    main->cameraStack().emplace_back(UIMgr::Instance()->uiCamera.get());
    return true;
}

int rows()
{
    GameObject* list = GameObject::Find("scrollView");
    Transform* content = list ? list->transform()->find("Viewport/Content") : nullptr;
    return content ? content->gameObject()->childCount() : 0;
}

std::filesystem::path userFolder()
{
    return std::filesystem::temp_directory_path() / ("grove-bench-roles-" + std::to_string(::getpid()));
}

// Shows the roster and steps frames until the one that draws its last row; returns how many it
// took, or 0 when the rows never came.
int openRoster(Runner& runner)
{
    UIMgr::Instance()->ShowPanel<RolePanel>(E_UILayer::Middle);
    return StepUntil([] { return rows() >= kRoles; }, runner, kRolesGiveUpAfter);
}

void closeRoster(Runner& runner)
{
    UIMgr::Instance()->HidePanel<RolePanel>();
    runner.frame();
}

void runRoster(benchmark::State& state, Display& display)
{
    Renderer& renderer = display.renderer();
    Runner runner(display, {.virtualTime = true, .frameSeconds = kRolesFrame});
    if (!openStage(userFolder(), kRoles, display.size())) {
        state.SkipWithError("the scene did not load, or another benchmark reset the panels' world");
        return;
    }
    runner.frame();
    if (!TimeOpenings(
            state, [&runner] { return openRoster(runner); }, [&runner] { closeRoster(runner); }, "framesToLastRow",
            "the roster did not list every role"))
        return;
    state.counters["drawCalls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = renderer.stats().triangles;
    std::filesystem::remove_all(userFolder());
}

void runUpgradeFrame(benchmark::State& state, Display& display)
{
    Renderer& renderer = display.renderer();
    Runner runner(display, {.virtualTime = true, .frameSeconds = kRolesFrame});
    if (!openStage(userFolder(), 6, display.size())) {
        state.SkipWithError("the scene did not load, or another benchmark reset the panels' world");
        return;
    }
    UIMgr::Instance()->ShowPanel<RoleIntensifyPanel>(
        E_UILayer::Bottom, Delegate<RoleIntensifyPanel*>([](RoleIntensifyPanel* panel) { panel->InitRoleItem(5); }));
    for (int i = 0; i < 48; ++i)
        runner.frame();
    GameObject* anchor = GameObject::Find("modelPos");
    ModelView* view = anchor ? anchor->GetComponent<ModelView>() : nullptr;
    if (!view || view->lastModel().items.empty()) {
        state.SkipWithError("the model did not appear");
        return;
    }
    for (auto _ : state) {
        // The model turns: every frame is drawn.
        runner.frame();
    }
    int modelTriangles = 0;
    for (const DrawItem& item : view->lastModel().items)
        modelTriangles += int(item.mesh->triangleCount() * item.instances.size());
    state.counters["drawCalls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = renderer.stats().triangles;
    state.counters["modelDrawCalls"] = double(view->lastModel().items.size());
    state.counters["modelTriangles"] = modelTriangles;
    UIMgr::Instance()->HidePanel<RoleIntensifyPanel>();
    runner.frame();
    std::filesystem::remove_all(userFolder());
}

template <void (*Run)(benchmark::State&, Display&), DisplayKind kKind> void onDisplay(benchmark::State& state)
{
    if (std::unique_ptr<Display> display = OpenBenchDisplay(state, kKind))
        Run(state, *display);
}

BENCHMARK(onDisplay<runRoster, DisplayKind::Null>)->Name("BM_RosterOpen20RolesNull")->Unit(benchmark::kMillisecond);
BENCHMARK(onDisplay<runRoster, DisplayKind::Offscreen>)->Name("BM_RosterOpen20RolesGl")->Unit(benchmark::kMillisecond);
BENCHMARK(onDisplay<runUpgradeFrame, DisplayKind::Null>)
    ->Name("BM_UpgradePanelFrameNull")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(onDisplay<runUpgradeFrame, DisplayKind::Offscreen>)
    ->Name("BM_UpgradePanelFrameGl")
    ->Unit(benchmark::kMillisecond);

} // namespace
