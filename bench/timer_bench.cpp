// The timers' one-second tick and the pools' recycling paths.
#include <benchmark/benchmark.h>

#include <climits>
#include <memory>
#include <vector>

#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "game/Framework/Pool/PoolMgr.h"
#include "game/Framework/Timer/TimerMgr.h"
#include "game/GameSetup.h"

namespace {

struct TimerCounter {
    long count = 0;
    void Tick() { ++count; }
    void Over() {}
};

// One iteration is one frame of one second of game time, so both tick routines run in every frame.
// Items are timers visited, so time per item is the cost of one timer in one tick (the Arg(0) line
// is the frame with its two empty ticks).
void BM_TimerTick(benchmark::State& state)
{
    engine::World::reset();
    engine::World& world = engine::World::get();
    TimerMgr* mgr = TimerMgr::Instance();
    mgr->Start(); // on this world's update hub
    TimerCounter counter;
    auto makeTimers = [&] {
        std::vector<int> keys;
        for (int i = 0; i < state.range(0); ++i)
            keys.push_back(mgr->CreateTimer(false, INT_MAX, engine::Delegate<>(&counter, &TimerCounter::Over), 1000,
                                            engine::Delegate<>(&counter, &TimerCounter::Tick)));
        return keys;
    };
    std::vector<int> keys = makeTimers();
    long sinceRefill = 0;
    for (auto _ : state) {
        world.step(1.0);
        // A budget of INT_MAX ms lasts about two million ticks; refill long before.
        if (++sinceRefill == 1'000'000) {
            state.PauseTiming();
            for (int key : keys)
                mgr->ResetTimer(key);
            sinceRefill = 0;
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(counter.count);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    for (int key : keys)
        mgr->RemoveTimer(key);
    engine::World::reset();
}
BENCHMARK(BM_TimerTick)->Arg(0)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);

// A timer's whole life outside the tick: made from a pooled item and returned to the pool.
void BM_TimerCreateRemove(benchmark::State& state)
{
    engine::World::reset();
    TimerMgr* mgr = TimerMgr::Instance();
    mgr->Start();
    TimerCounter counter;
    for (auto _ : state)
        mgr->RemoveTimer(mgr->CreateTimer(false, 5000, engine::Delegate<>(&counter, &TimerCounter::Over), 1000,
                                          engine::Delegate<>(&counter, &TimerCounter::Tick)));
    engine::World::reset();
}
BENCHMARK(BM_TimerCreateRemove);

// A ground piece taken from its pool and given back: activation and two re-parents, no copy.
void BM_PoolSceneObjectCycle(benchmark::State& state)
{
    engine::World::reset();
    GameSetup::registerTypes();
    auto parsed = engine::Template::parse(
        R"({ "name": "Piece", "components": [ { "type": "PoolObj", "maxNum": 4 } ],
             "children": [ { "name": "A" }, { "name": "B" }, { "name": "C" } ] })",
        "bench");
    auto templ = std::make_shared<engine::Template>(parsed.value());
    PoolMgr::templateSource = [templ](const std::string&) { return templ; };
    PoolMgr* pools = PoolMgr::Instance();
    pools->ClearPool();
    for (auto _ : state)
        pools->PushObj(pools->GetObj("Bench/Piece"));
    pools->ClearPool();
    PoolMgr::templateSource = nullptr;
    engine::World::reset();
}
BENCHMARK(BM_PoolSceneObjectCycle);

} // namespace
