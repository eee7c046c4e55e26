// Frame cost of a battle in full swing: a team of five marching through the battle scene over the
// streamed ground, with 50 monsters alive around it (a spawn point ahead of the squad sends one more
// whenever fewer are left). The null renderer gives the game's and engine's CPU work alone, the GL
// renderer on SDL's offscreen context adds the driver's submission; frames step at 24 per second on
// the virtual clock and the CPU column is the main thread's. Counters report one frame's draw calls
// and triangles and the monsters alive.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "BenchDisplay.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/display/Runner.h"
#include "engine/render/Renderer.h"
#include "game/BattleScene/BattleSceneMgr.h"
#include "game/BattleScene/Object/MonsterPointObject.h"
#include "game/BattleScene/Object/PlayerGroupObject.h"
#include "game/Data/GameDataMgr.h"
#include "support/game/CultivateStage.h"

using namespace engine;

namespace {

constexpr std::size_t kMonsters = 50;

// The battle is set up once per process and goes on from one run to the next: the game's managers
// (the panels among them) outlive a world reset, so the world is never reset here.
struct BattleStage {
    std::filesystem::path user = std::filesystem::temp_directory_path() / ("grove-bench-" + std::to_string(::getpid()));
    MonsterPointObject* point = nullptr;
    bool ready = false;

    ~BattleStage() { std::filesystem::remove_all(user); }

    bool open()
    {
        if (ready)
            return true;
        cultivatestage::useDataFolders(GROVE_APP_DATA_DIR, user);
        GameDataMgr* data = GameDataMgr::Instance();
        for (int i = int(data->roleDataList.size()); i < int(data->roleInfoLise.size()); ++i)
            data->roleDataList.push_back(RoleData(i, 1));
        if (!SceneManager::LoadScene("BattleScene"))
            return false;
        std::vector<TeamData> team = {TeamData(0), TeamData(1), TeamData(2), TeamData(3), TeamData(4)};
        BattleSceneMgr::Instance()->InitInfo(team);
        // Sends one monster of any kind each time it is asked, and never by itself.
        point = GameObject::Create("Bench point")->AddComponent<MonsterPointObject>();
        point->maxWave = 1 << 30;
        point->monsterNumOneWave = 1;
        point->monsterIDs = {1, 2, 3, 4};
        point->delayTime = 1e9f;
        point->isTrigger = false;
        ready = true;
        return true;
    }

    /// Tops the monsters up to kMonsters, sent from 18 units ahead of the squad.
    void refill()
    {
        Transform* squad = PlayerGroupObject::Instance()->transform();
        point->transform()->setPosition(squad->position() + glm::vec3(0.0f, 0.0f, 18.0f));
        while (BattleSceneMgr::Instance()->MonsterCount() < kMonsters)
            point->CreateWave();
    }
};

BattleStage stage;

void runBattle(benchmark::State& state, Display& display)
{
    Renderer& renderer = display.renderer();
    Runner runner(display, {.virtualTime = true, .frameSeconds = 1.0 / 24});
    if (!stage.open()) {
        state.SkipWithError("the battle scene did not load");
        return;
    }
    for (int i = 0; i < 48; ++i) {
        stage.refill();
        runner.frame();
    }
    for (auto _ : state) {
        stage.refill();
        renderer.invalidate();
        runner.frame();
    }
    state.counters["drawCalls"] = renderer.stats().drawCalls;
    state.counters["shadowDrawCalls"] = renderer.stats().shadowDrawCalls;
    state.counters["triangles"] = renderer.stats().triangles;
    state.counters["monsters"] = double(BattleSceneMgr::Instance()->MonsterCount());
}

void BM_BattleNull(benchmark::State& state)
{
    if (std::unique_ptr<Display> display = OpenBenchDisplay(state, DisplayKind::Null))
        runBattle(state, *display);
}
BENCHMARK(BM_BattleNull)->Unit(benchmark::kMillisecond);

void BM_BattleGl(benchmark::State& state)
{
    if (std::unique_ptr<Display> display = OpenBenchDisplay(state, DisplayKind::Offscreen))
        runBattle(state, *display);
}
BENCHMARK(BM_BattleGl)->Unit(benchmark::kMillisecond);

} // namespace
