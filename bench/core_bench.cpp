// Frame cost of the engine core: per-frame work is opt-in, so idle components must cost nothing.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class Ticking : public Component {
public:
    int ticks = 0;
    // DoNotOptimize makes the compiler treat the count as used, so the increment stays in the
    // measured frame.
    void update() override { benchmark::DoNotOptimize(++ticks); }
};

// Overrides no update(), so its time set against Ticking's shows what the per-frame hook costs.
class Still : public Component {};

template <typename C> void frameWith1000(benchmark::State& state)
{
    // Objects left from an earlier benchmark would otherwise add to the measured step.
    World::reset();
    for (int i = 0; i < 1000; ++i)
        GameObject::Create("Object")->AddComponent<C>();
    World& world = World::get();
    world.step(1.0 / 24); // first frame: start hooks
    for (auto _ : state)
        world.step(1.0 / 24);
    World::reset();
}

void BM_Frame1000ComponentsWithUpdate(benchmark::State& state)
{
    frameWith1000<Ticking>(state);
}
void BM_Frame1000ComponentsWithoutUpdate(benchmark::State& state)
{
    frameWith1000<Still>(state);
}

void BM_CreateAndDestroy100Objects(benchmark::State& state)
{
    World::reset();
    World& world = World::get();
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            Object::Destroy(GameObject::Create("Temp")->AddComponent<Ticking>()->gameObject());
        // Timed along with the loop above: one iteration is 100 create-and-destroy pairs plus a
        // single frame, not a frame per object.
        world.step(1.0 / 24);
    }
    World::reset();
}

} // namespace

BENCHMARK(BM_Frame1000ComponentsWithUpdate);
BENCHMARK(BM_Frame1000ComponentsWithoutUpdate);
BENCHMARK(BM_CreateAndDestroy100Objects);
