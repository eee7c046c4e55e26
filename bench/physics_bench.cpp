// Physics on the main thread, per frame: a battle's worth of colliders answering strike-sphere
// queries, and one physics step of trigger contacts among them.
#include <random>

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TriggerListener.h"

using namespace engine;

namespace {

constexpr int kColliders = 300;
constexpr int kQueries = 300;
constexpr int kMonsterLayer = 9;

class CountingListener : public Component, public TriggerListener {
public:
    static inline long heard = 0;
    void onTriggerEnter(Collider*) override { ++heard; }
    void onTriggerStay(Collider*) override { ++heard; }
    void onTriggerExit(Collider*) override { ++heard; }
};

// Colliders scattered over the battle lane (12 wide, 80 deep): mostly unit spheres and capsules,
// some boxes; every third one a trigger with a listener when `triggers` is set.
std::vector<Transform*> populate(std::mt19937& rng, bool triggers)
{
    World::reset();
    Layers::define(kMonsterLayer, "Monster");
    std::uniform_real_distribution<float> x(-6.0f, 6.0f);
    std::uniform_real_distribution<float> z(0.0f, 80.0f);
    std::vector<Transform*> moved;
    for (int i = 0; i < kColliders; ++i) {
        GameObject* o = GameObject::Create("collider " + std::to_string(i));
        o->setLayer(i % 2 ? kMonsterLayer : 0);
        o->transform()->setPosition({x(rng), 0.0f, z(rng)});
        Collider* c = nullptr;
        switch (i % 3) {
        case 0:
            c = o->AddComponent<SphereCollider>();
            break;
        case 1:
            c = o->AddComponent<CapsuleCollider>();
            break;
        default:
            c = o->AddComponent<BoxCollider>();
            break;
        }
        if (triggers && i % 3 == 0) {
            c->setIsTrigger(true);
            o->AddComponent<CountingListener>();
        }
        moved.push_back(o->transform());
    }
    return moved;
}

void walk(std::vector<Transform*>& objects, std::mt19937& rng)
{
    std::uniform_real_distribution<float> step(-0.15f, 0.15f);
    for (Transform* t : objects)
        t->translate({step(rng), 0.0f, step(rng)});
}

// One frame: 300 strike spheres (radius 4, one unit up) on the monster layer; with state.range(0)
// set, every collider moves first, as walking monsters do.
void BM_OverlapSphere300(benchmark::State& state)
{
    std::mt19937 rng(1);
    auto objects = populate(rng, false);
    bool moving = state.range(0) != 0;
    int mask = Layers::GetMask({"Monster"});
    std::uniform_real_distribution<float> x(-6.0f, 6.0f);
    std::uniform_real_distribution<float> z(0.0f, 80.0f);
    std::vector<glm::vec3> centers;
    for (int i = 0; i < kQueries; ++i)
        centers.push_back({x(rng), 1.0f, z(rng)});
    std::size_t found = 0;
    for (auto _ : state) {
        if (moving)
            walk(objects, rng);
        for (const glm::vec3& c : centers)
            found += Physics::OverlapSphere(c, 4.0f, mask).size();
    }
    benchmark::DoNotOptimize(found);
    state.counters["found/query"] = double(found) / double(state.iterations() * kQueries);
    World::reset();
}
BENCHMARK(BM_OverlapSphere300)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One physics step with 100 triggers among the 300 moving colliders, listeners on each trigger.
void BM_TriggerStep300(benchmark::State& state)
{
    std::mt19937 rng(2);
    auto objects = populate(rng, true);
    Physics& physics = Physics::get();
    for (auto _ : state) {
        walk(objects, rng);
        physics.afterFixedStep();
    }
    state.counters["events/step"] = double(CountingListener::heard) / double(state.iterations());
    World::reset();
}
BENCHMARK(BM_TriggerStep300)->Unit(benchmark::kMicrosecond);

} // namespace
