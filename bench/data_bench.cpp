// Saving runs every second of a focus session (the money file), and start-up loads every table and
// save file before the first panel shows. These measure both on the real disk, flushes included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "game/Data/GameDataMgr.h"
#include "game/Data/SaveTransaction.h"
#include "game/Framework/Json/JsonMgr.h"

namespace {

namespace fs = std::filesystem;

// The shipped tables and a per-user folder holding what a player's first start writes.
GameDataMgr* PreparedGame()
{
    static GameDataMgr* data = [] {
        fs::path assets = fs::path(__FILE__).parent_path().parent_path() / "assets";
        fs::path user = fs::temp_directory_path() / ("grove-data-bench-" + std::to_string(::getpid()));
        fs::remove_all(user);
        engine::Application::setDataPaths(assets, user);
        GameDataMgr* game = GameDataMgr::Instance();
        for (int32_t i = 0; i < int32_t(game->roleInfoLise.size()); ++i)
            game->roleDataList.push_back(RoleData(i, 1));
        for (int32_t i = 0; i < int32_t(game->sceneInfoLise.size()); ++i)
            game->sceneDataList.push_back(SceneData(i, 0));
        game->sceneDataList[0].isUnlock = true;
        for (int32_t i = 0; i < 5; ++i)
            game->teamDataList.push_back(TeamData(i));
        game->SaveMoneyData();
        game->SaveFocusTimeData();
        game->SaveRoleDataList();
        game->SaveSceneDataList();
        game->SaveTeamDataList();
        std::atexit([] { fs::remove_all(engine::Application::persistentDataPath()); });
        return game;
    }();
    return data;
}

void ReportMedianAndWorst(benchmark::State& state, std::vector<double>& milliseconds)
{
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["p99_ms"] = milliseconds[milliseconds.size() * 99 / 100];
    state.counters["worst_ms"] = milliseconds.back();
}

// Times `save` alone, after `change` prepared what it writes.
template <typename Change, typename Save> void MeasureSaves(benchmark::State& state, Change change, Save save)
{
    std::vector<double> milliseconds;
    for (auto _ : state) {
        change();
        auto start = std::chrono::steady_clock::now();
        save();
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    ReportMedianAndWorst(state, milliseconds);
}

void BM_SaveMoneyData(benchmark::State& state)
{
    GameDataMgr* game = PreparedGame();
    MeasureSaves(
        state, [&] { game->moneyData.focus += game->moneyData.focusEarnings; }, [&] { game->SaveMoneyData(); });
}
BENCHMARK(BM_SaveMoneyData)->Unit(benchmark::kMillisecond)->Iterations(1000);

// The payment a session saves every second, whose flush to disk waits for the interval: one
// second of real time passes between two saves.
void BM_SaveFocusPaymentFlushLater(benchmark::State& state)
{
    GameDataMgr* game = PreparedGame();
    MeasureSaves(
        state,
        [&] {
            game->moneyData.focus += game->moneyData.focusEarnings;
            engine::World::get().time().realtime += 1.0;
        },
        [&] { game->SaveMoneyDataFlushLater(); });
    game->FlushSaves();
}
BENCHMARK(BM_SaveFocusPaymentFlushLater)->Unit(benchmark::kMillisecond)->Iterations(1000);

// A purchase's two files: the money paid and the scene's items.
void SavePurchaseFiles(GameDataMgr* game)
{
    game->SaveMoneyData();
    game->SaveSceneDataList();
}

// A purchase's saves written as one crash-safe group.
void BM_SavePurchaseTransaction(benchmark::State& state)
{
    GameDataMgr* game = PreparedGame();
    MeasureSaves(
        state, [&] { ++game->sceneDataList[0].nowNum; },
        [&] {
            SaveTransaction transaction;
            SavePurchaseFiles(game);
        });
}
BENCHMARK(BM_SavePurchaseTransaction)->Unit(benchmark::kMillisecond)->Iterations(300);

// The same two files saved one after the other, as a purchase saved them before it was grouped.
void BM_SavePurchaseSeparately(benchmark::State& state)
{
    GameDataMgr* game = PreparedGame();
    MeasureSaves(
        state, [&] { ++game->sceneDataList[0].nowNum; }, [&] { SavePurchaseFiles(game); });
}
BENCHMARK(BM_SavePurchaseSeparately)->Unit(benchmark::kMillisecond)->Iterations(300);

// The constructor's eight loads, in its order.
void BM_LoadAllTablesAndSaves(benchmark::State& state)
{
    PreparedGame();
    JsonMgr* json = JsonMgr::Instance();
    std::vector<double> milliseconds;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(json->LoadData<std::vector<MonsterInfo>>("MonsterInfo", true));
        benchmark::DoNotOptimize(json->LoadData<std::vector<RoleInfo>>("RoleInfo", true));
        benchmark::DoNotOptimize(json->LoadData<std::vector<SceneInfo>>("SceneInfo", true));
        benchmark::DoNotOptimize(json->LoadData<MoneyData>("MoneyData", false));
        benchmark::DoNotOptimize(json->LoadData<FocusTimeData>("FocusTimeData", false));
        benchmark::DoNotOptimize(json->LoadData<std::vector<RoleData>>("RoleDataList", false));
        benchmark::DoNotOptimize(json->LoadData<std::vector<SceneData>>("SceneDataList", false));
        benchmark::DoNotOptimize(json->LoadData<std::vector<TeamData>>("TeamDataList", false));
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    ReportMedianAndWorst(state, milliseconds);
}
BENCHMARK(BM_LoadAllTablesAndSaves)->Unit(benchmark::kMillisecond);

} // namespace
