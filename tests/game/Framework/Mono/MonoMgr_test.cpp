/*
 * Exercises a hub component that runs registered listeners in the frame phases, and the base class
 * for singletons placed by hand. Each test advances a simulated world with frames() and, where
 * listeners are involved, reads a shared vector of ids, so the order of the numbers is the order
 * of the calls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "game/Framework/Mono/MonoMgr.h"
#include "game/Framework/Singleton/SingletonMono.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Writes its id to a vector owned by the test, so log must be set before a frame runs and the
// vector must outlive the registration.
class Ticker {
public:
    std::vector<int>* log = nullptr;
    int id = 0;
    void Tick() { log->push_back(id); }
    void TickAndLeave()
    {
        log->push_back(id);
        // Runs while the hub is working through its list. The wrapper built here is matched by
        // target and function, so the original one need not be kept.
        MonoMgr::Instance()->RemoveUpdateListener(MonoMgr::UnityAction(this, &Ticker::TickAndLeave));
    }
};

class Placed : public SingletonMono<Placed> {};

class Hub : public testsupport::WorldFixture {};

} // namespace

TEST_F(Hub, FirstUseCreatesOnePersistentObjectNamedAfterTheHub)
{
    MonoMgr* hub = MonoMgr::Instance();
    EXPECT_EQ(MonoMgr::Instance(), hub);
    ASSERT_NE(GameObject::Find("MonoMgr"), nullptr);
    EXPECT_EQ(hub->gameObject()->name(), "MonoMgr");
    EXPECT_EQ(hub->gameObject()->scene(), world().persistentScene());
    world().replaceActiveScene(std::make_unique<Scene>("Next"));
    EXPECT_EQ(MonoMgr::Instance(), hub) << "it survives scene loads";
}

TEST_F(Hub, ADestroyedHubIsRebuiltOnNextUse)
{
    MonoMgr* first = MonoMgr::Instance();
    Ref<MonoMgr> ref(first);
    Object::Destroy(first->gameObject());
    frames(1);
    EXPECT_FALSE(ref);
    MonoMgr* second = MonoMgr::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->gameObject()->name(), "MonoMgr");
}

TEST_F(Hub, ListenersFollowTheSharedListRules)
{
    std::vector<int> log;
    Ticker a{&log, 1}, b{&log, 2}, c{&log, 3};
    MonoMgr* hub = MonoMgr::Instance();
    hub->AddUpdateListener(MonoMgr::UnityAction(&a, &Ticker::Tick));
    hub->AddUpdateListener(MonoMgr::UnityAction(&b, &Ticker::TickAndLeave));
    hub->AddUpdateListener(MonoMgr::UnityAction(&a, &Ticker::Tick)); // duplicates run twice
    hub->AddUpdateListener(MonoMgr::UnityAction(&c, &Ticker::Tick));
    frames(1);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 1, 3})) << "the one that leaves still runs, and so do those after it";
    log.clear();
    // A freshly made wrapper removes the most recent registration of the same target and function.
    hub->RemoveUpdateListener(MonoMgr::UnityAction(&a, &Ticker::Tick));
    hub->RemoveUpdateListener(MonoMgr::UnityAction(&c, &Ticker::TickAndLeave)); // never added: no change
    frames(1);
    // The second entry left by itself in the first frame and one of the two entries for a was just
    // removed, which leaves a and c.
    EXPECT_EQ(log, (std::vector<int>{1, 3}));
}

TEST_F(Hub, FixedAndLateListsRunInTheirPhases)
{
    std::vector<int> log;
    Ticker fixed{&log, 1}, late{&log, 2}, every{&log, 3};
    Time::setTargetFrameRate(50);
    MonoMgr* hub = MonoMgr::Instance();
    hub->AddLateUpdateListener(MonoMgr::UnityAction(&late, &Ticker::Tick));
    hub->AddUpdateListener(MonoMgr::UnityAction(&every, &Ticker::Tick));
    hub->AddFixedUpdateListener(MonoMgr::UnityAction(&fixed, &Ticker::Tick));
    frames(1);
    // Registration order was late, update, fixed; the log 1, 3, 2 shows that the phase decides.
    EXPECT_EQ(log, (std::vector<int>{1, 3, 2}));
}

TEST_F(Hub, ASecondPlacedSingletonRemovesItselfButKeepsItsObject)
{
    // Unlike the hub, this kind is not created on demand: the result is null until a component has
    // been added.
    EXPECT_EQ(Placed::Instance(), nullptr);
    auto* first = GameObject::Create("First")->AddComponent<Placed>();
    auto* otherObject = GameObject::Create("Second");
    Ref<Placed> second(otherObject->AddComponent<Placed>());
    frames(1);
    EXPECT_EQ(Placed::Instance(), first);
    // Just the surplus component goes; its object is still found by name below.
    EXPECT_FALSE(second);
    EXPECT_NE(GameObject::Find("Second"), nullptr);
    EXPECT_EQ(first->gameObject()->scene(), world().persistentScene());
}
