/*
 * Measures the per-call cost of two framework pieces: fetching a singleton and triggering an
 * event. Both event cases register counters on the one shared bus, time only the triggers, then
 * clear it, so no listener carries over into the next run.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "game/Framework/EventCenter/EventCenter.h"
#include "game/Framework/Singleton/BaseManager.h"

namespace {

class BenchMgr : public BaseManager<BenchMgr> {
    friend class BaseManager<BenchMgr>;
    BenchMgr() = default;
};

void BM_BaseManagerInstance(benchmark::State& state)
{
    // Called once before timing, so any first-call setup stays out of the loop.
    BenchMgr::Instance();
    for (auto _ : state)
        benchmark::DoNotOptimize(BenchMgr::Instance());
}
BENCHMARK(BM_BaseManagerInstance);

struct Counter {
    long count = 0;
    void OnWin() { ++count; }
    // Adds 1 only for a positive x; the benchmark's (1, 0) therefore counts on every call.
    void OnJoystick(glm::vec2 dir) { count += dir.x > 0.0f; }
};

// Items are listener calls, so the reported time per item is the cost per listener.
void BM_EventTriggerNoPayload(benchmark::State& state)
{
    EventCenter* bus = EventCenter::Instance();
    bus->Clear();
    // Sized up front: the bus is given element addresses, which a later reallocation would
    // invalidate.
    std::vector<Counter> counters(state.range(0));
    for (auto& counter : counters)
        bus->AddEventListener(E_EventType::E_Win, &counter, &Counter::OnWin);
    for (auto _ : state) {
        bus->EventTrigger(E_EventType::E_Win);
        // Otherwise the empty case folds into a loop-invariant load and vanishes.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Must come before `counters` is destroyed, since the listeners point into it.
    bus->Clear();
}
BENCHMARK(BM_EventTriggerNoPayload)->Arg(0)->Arg(1)->Arg(10)->Arg(100);

void BM_EventTriggerVec2(benchmark::State& state)
{
    EventCenter* bus = EventCenter::Instance();
    bus->Clear();
    std::vector<Counter> counters(state.range(0));
    for (auto& counter : counters)
        bus->AddEventListener(E_EventType::E_Joystick, &counter, &Counter::OnJoystick);
    glm::vec2 dir(1.0f, 0.0f);
    for (auto _ : state) {
        // Makes the compiler treat the payload as unknown, so it can't be folded in as a constant.
        benchmark::DoNotOptimize(dir);
        bus->EventTrigger(E_EventType::E_Joystick, dir);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    bus->Clear();
}
BENCHMARK(BM_EventTriggerVec2)->Arg(1)->Arg(10)->Arg(100);

} // namespace
