// Frame cost of animated characters: the state machine, cross-fades, events and posing of six parts.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSchedule.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class EventSink : public Component {
public:
    void AtkEvent() { benchmark::DoNotOptimize(++hits); }
    void DieEvent() { benchmark::DoNotOptimize(++hits); }
    int hits = 0;
};

// 200 characters of the shipped rig and controller, each running its own loop of run, attack, hit
// and die, so every frame has cross-fades and events somewhere. Measured: one world frame.
void BM_AnimatedCharacters(benchmark::State& state)
{
    World::reset();
    Application::setVirtualTime(true);
    registerAnimTypes();
    TypeRegistry::add<EventSink>("BenchEventSink")
        .method("AtkEvent", &EventSink::AtkEvent)
        .method("DieEvent", &EventSink::DieEvent);
    AnimationLibrary::setReader(AnimationLibrary::folderReader(std::string(GROVE_APP_DATA_DIR) + "/Resources"));
    auto rig = Template::parse(R"({ "name": "Hero",
        "components": [ { "type": "BenchEventSink" },
                        { "type": "Animator", "controller": "Anim/Character/CharacterController" },
                        { "type": "AnimatorSchedule", "period": 6,
                          "steps": [ { "at": 0.5, "bool": "Run", "value": true }, { "at": 2, "trigger": "Atk" },
                                     { "at": 3, "trigger": "GetHit" }, { "at": 3.2, "bool": "Run", "value": false },
                                     { "at": 4, "bool": "Die", "value": true }, { "at": 5.5, "bool": "Die", "value": false } ] } ],
        "children": [ { "name": "Body", "children": [ { "name": "Head" }, { "name": "ArmL" }, { "name": "ArmR" },
                                                     { "name": "LegL" }, { "name": "LegR" } ] } ] })",
                               "bench hero");
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject* hero = Instantiate(rig.value());
        hero->transform()->setPosition({float(i % 20), 0.0f, float(i / 20)});
        // Spread the characters over the loop so their transitions do not all fall in one frame.
        hero->GetComponent<Animator>()->advance(float(i) * 0.031f);
    }
    VirtualClock clock;
    FramePacer pacer(clock);
    World& world = World::get();
    for (auto _ : state)
        world.step(pacer.waitNextFrame(24));
    state.SetLabel(std::to_string(count) + " characters, 7 parts each");
    AnimationLibrary::setReader(nullptr);
    World::reset();
}
BENCHMARK(BM_AnimatedCharacters)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
