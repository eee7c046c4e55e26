/*
 * Runs small components through whole frames and compares the hooks they receive with the expected
 * sequence. Components and frame systems append "label.hook" to one shared log, so a single
 * comparison can check order across objects, phases and systems. The fixture empties the log
 * before each test, and tests empty it again after their setup so that only the frames of interest
 * remain. Activation, delayed destruction, weak handles, fixed steps and scene replacement are
 * checked through the same frames, by the log or by looking objects up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Shared by every component and system in these tests, so entries from setup or from an earlier
// step stay until a test clears them.
std::vector<std::string> hookCalls;

// Records every hook it receives, prefixed with its label.
class HookRecorder : public Component {
public:
    // This default shows up in awake and onEnable when they run inside AddComponent, before a
    // caller can assign another label.
    std::string label = "r";
    void awake() override { hookCalls.push_back(label + ".awake"); }
    void onEnable() override { hookCalls.push_back(label + ".onEnable"); }
    void start() override { hookCalls.push_back(label + ".start"); }
    void fixedUpdate() override { hookCalls.push_back(label + ".fixedUpdate"); }
    void update() override { hookCalls.push_back(label + ".update"); }
    void lateUpdate() override { hookCalls.push_back(label + ".lateUpdate"); }
    void onDisable() override { hookCalls.push_back(label + ".onDisable"); }
    void onDestroy() override { hookCalls.push_back(label + ".onDestroy"); }
};

// Overrides no per-frame hook at all.
class Idle : public Component {};

// Per-frame hooks overridden along a chain of classes, and one override that also calls the base hook.
class Updates : public Component {
public:
    void update() override { hookCalls.push_back("updates.update"); }
};
// Declares no hook itself, so it must be called on the strength of the override it inherits.
class InheritsUpdate : public Updates {};
// Its two hooks come from different levels: update from Updates, two classes up, and lateUpdate
// from here.
class AddsLateUpdate : public InheritsUpdate {
public:
    void lateUpdate() override {}
};
class CallsBaseHook : public Component {
public:
    void fixedUpdate() override
    {
        // The qualified call runs the base body directly. If that body took its caller out of the
        // phase, this component would fall silent after one frame.
        Component::fixedUpdate();
        hookCalls.push_back("callsBase.fixedUpdate");
    }
};

class LifecycleTest : public testsupport::WorldFixture {
protected:
    LifecycleTest()
    {
        hookCalls.clear();
        Time::setTargetFrameRate(50); // one physics step per frame
    }
    // Sets the label only after AddComponent has returned, so on an active object awake and
    // onEnable are logged as "r", and later hooks under the given label.
    HookRecorder* add(GameObject* o, const std::string& label)
    {
        auto* r = o->AddComponent<HookRecorder>();
        r->label = label;
        return r;
    }
};

// GoogleTest runs suites named *DeathTest before the others, as death tests should be.
class LifecycleDeathTest : public LifecycleTest {};

} // namespace

TEST_F(LifecycleTest, HooksRunInTheDocumentedOrder)
{
    auto* o = GameObject::Create("A");
    add(o, "a"); // awake/onEnable ran inside AddComponent, before the label was set
    hookCalls.clear();
    frames(1);
    EXPECT_EQ(hookCalls, (std::vector<std::string>{"a.start", "a.fixedUpdate", "a.update", "a.lateUpdate"}));
    hookCalls.clear();
    // Destroy only marks the object: the next frame still gives it all its per-frame hooks, and
    // onDisable and onDestroy follow at the end.
    Object::Destroy(o);
    EXPECT_TRUE(hookCalls.empty()) << "destroy waits for the end of the frame";
    frames(1);
    EXPECT_EQ(hookCalls,
              (std::vector<std::string>{"a.fixedUpdate", "a.update", "a.lateUpdate", "a.onDisable", "a.onDestroy"}));
}

TEST_F(LifecycleTest, AwakeAndOnEnableRunInsideAddComponentOnActiveObjectsOnly)
{
    auto* inactive = GameObject::Create("Off");
    inactive->SetActive(false);
    // On an inactive object even awake is held back, until the first SetActive(true).
    inactive->AddComponent<HookRecorder>();
    EXPECT_TRUE(hookCalls.empty());
    inactive->SetActive(true);
    EXPECT_EQ(hookCalls, (std::vector<std::string>{"r.awake", "r.onEnable"}));
    hookCalls.clear();
    inactive->SetActive(false);
    inactive->SetActive(true);
    EXPECT_EQ(hookCalls, (std::vector<std::string>{"r.onDisable", "r.onEnable"})) << "awake runs once";
}

TEST_F(LifecycleTest, ComponentsRunInCreationOrderWithinEachPhase)
{
    auto* first = GameObject::Create("First");
    auto* second = GameObject::Create("Second");
    // The component on the second object is created first, so the expected order b, a, c shows
    // that creation of components decides, not creation of objects.
    add(second, "b");
    add(first, "a");
    auto* c = add(first, "c");
    frames(1);
    // Disable and re-enable the earliest: it must take its creation-order place again.
    c->setEnabled(false);
    c->setEnabled(true);
    hookCalls.clear();
    frames(1);
    std::vector<std::string> updates;
    // The leading dot matters: "b.lateUpdate" and "b.fixedUpdate" end in "Update" with a capital
    // and are not picked up.
    for (auto& call : hookCalls)
        if (call.ends_with(".update"))
            updates.push_back(call);
    EXPECT_EQ(updates, (std::vector<std::string>{"b.update", "a.update", "c.update"}));
}

TEST_F(LifecycleTest, ActivationFollowsTheHierarchy)
{
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child");
    child->transform()->setParent(parent->transform());
    add(child, "child");
    hookCalls.clear();

    parent->SetActive(false);
    // SetActive on the parent leaves the child's own flag alone. Only the combined state changes,
    // and that is what triggers the child's onDisable.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(hookCalls, (std::vector<std::string>{"child.onDisable"}));
    frames(1);
    EXPECT_EQ(hookCalls.size(), 1u) << "an inactive hierarchy gets no per-frame calls";

    // From here both flags matter: the child is active in the hierarchy only when its own flag and
    // its parent's are both set.
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_FALSE(child->activeInHierarchy()) << "its own flag still holds it inactive";
    child->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(LifecycleTest, StartRunsBeforeTheFirstUpdateEvenWhenEnabledLater)
{
    auto* o = GameObject::Create("A");
    auto* r = add(o, "a");
    r->setEnabled(false);
    // Disabled before its first frame, the component passes two frames without start, so start is
    // still owed when it is enabled.
    frames(2);
    hookCalls.clear();
    r->setEnabled(true);
    frames(1);
    // Stops the test before the two index accesses below if too little was logged.
    ASSERT_GE(hookCalls.size(), 2u);
    EXPECT_EQ(hookCalls[0], "a.onEnable");
    EXPECT_EQ(hookCalls[1], "a.start");
}

TEST_F(LifecycleTest, ComponentCreatedDuringUpdateStartsNextFrame)
{
    // The flag limits it to one spawn. Without it, each further update would add another recorder.
    struct Spawner : Component {
        bool spawned = false;
        void update() override
        {
            if (spawned)
                return;
            spawned = true;
            GameObject::Create("Spawned")->AddComponent<HookRecorder>()->label = "s";
        }
    };
    GameObject::Create("A")->AddComponent<Spawner>();
    frames(1);
    hookCalls.clear();
    frames(1);
    // The spawned component's awake and onEnable were logged in the previous frame and cleared, so
    // start must be the first entry of this one.
    EXPECT_EQ(hookCalls.front(), "s.start");
    EXPECT_NE(std::find(hookCalls.begin(), hookCalls.end(), "s.update"), hookCalls.end());
}

TEST_F(LifecycleTest, DestroyAfterDelayWaitsForGameTime)
{
    // Frames now last 0.1 s: after four of them 0.4 s have passed and the object is still there,
    // and the fifth reaches the 0.5 s delay.
    Time::setTargetFrameRate(10);
    auto* o = GameObject::Create("A");
    Ref<GameObject> ref(o);
    Object::Destroy(o, 0.5f);
    frames(4);
    EXPECT_TRUE(ref);
    frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject)
{
    auto* o = GameObject::Create("A");
    auto* r = add(o, "a");
    Ref<HookRecorder> ref(r);
    Object::Destroy(r);
    frames(1);
    EXPECT_FALSE(ref);
    // Only the component goes. The lookup on its object finds nothing, while the object itself can
    // still be found by name.
    EXPECT_EQ(o->GetComponent<HookRecorder>(), nullptr);
    EXPECT_EQ(GameObject::Find("A"), o);
}

TEST_F(LifecycleTest, DestroyIsRememberedByIdAndSkipsWhatIsGone)
{
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child");
    child->transform()->setParent(parent->transform());
    add(child, "c");
    // The child goes with its parent; its own pending destroy must then find nothing.
    Object::Destroy(parent);
    Object::Destroy(child);
    Object::Destroy(child);
    hookCalls.clear();
    frames(1);
    // Three destroy requests reach the child, one of them through its parent, yet onDestroy must
    // run once.
    EXPECT_EQ(std::count(hookCalls.begin(), hookCalls.end(), "c.onDestroy"), 1);
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
}

TEST_F(LifecycleTest, WeakHandlesReportDestructionAndSlotsAreNotConfused)
{
    auto* a = GameObject::Create("A");
    Ref<GameObject> ra(a);
    Object::Destroy(a);
    frames(1);
    EXPECT_FALSE(ra);
    EXPECT_EQ(ra.get(), nullptr);
    // A new object may reuse the slot; the old handle must still report "destroyed".
    auto* b = GameObject::Create("B");
    EXPECT_FALSE(ra);
    EXPECT_TRUE(Ref<GameObject>(b));
}

// Following a handle to a destroyed object is a programmer error: it stops the program naming the
// handle's type instead of crashing through a null pointer.
TEST_F(LifecycleDeathTest, FollowingAHandleToADestroyedObjectStopsNamingItsType)
{
    // The expected messages spell out the names GameObject and Transform, so the core types are
    // registered first.
    registerCoreTypes();
    auto* o = GameObject::Create("A");
    Ref<GameObject> object(o);
    Ref<Transform> place(o->transform());
    Object::Destroy(o);
    frames(1);
    // EXPECT_DEATH runs the statement in a child process and matches the text against its error
    // output, so this process lives on to check the second handle.
    EXPECT_DEATH(object->name(), "check failed: .*a Ref<GameObject> was followed, but its object is destroyed");
    EXPECT_DEATH((*place).localPosition(), "a Ref<Transform> was followed, but its object is destroyed");
}

TEST_F(LifecycleTest, ComponentsWithoutPerFrameHooksAreNotCalledAgain)
{
    for (int i = 0; i < 10; ++i)
        GameObject::Create("Idle")->AddComponent<Idle>();
    frames(1);
    // After their first frame the lists hold none of them; adding a recorder still works.
    add(GameObject::Create("R"), "r");
    hookCalls.clear();
    // The recorder joins after a frame that had only idle components, and must then receive one
    // update in each of the two frames.
    frames(2);
    EXPECT_EQ(std::count(hookCalls.begin(), hookCalls.end(), "r.update"), 2);
}

TEST_F(LifecycleTest, APhaseListsExactlyTheComponentsWhoseClassOverridesItsHook)
{
    using enum Phase;
    struct Case {
        const char* what;
        // A plain function pointer, which lambdas without captures convert to. The return type
        // must match exactly, which is why the lambdas that call AddComponent state Component*
        // instead of returning their own class.
        Component* (*add)(GameObject*);
        std::vector<Phase> listed;
    };
    // Needed by the registry case, whose find looks the class up by this name.
    TypeRegistry::add<AddsLateUpdate>("AddsLateUpdate");
    const Case cases[] = {
        {"no override", [](GameObject* o) -> Component* { return o->AddComponent<Idle>(); }, {}},
        {"its own override", [](GameObject* o) -> Component* { return o->AddComponent<Updates>(); }, {Update}},
        {"an override of its base",
         [](GameObject* o) -> Component* { return o->AddComponent<InheritsUpdate>(); },
         {Update}},
        {"overrides two classes apart",
         [](GameObject* o) -> Component* { return o->AddComponent<AddsLateUpdate>(); },
         {Update, LateUpdate}},
        {"made by the type registry",
         [](GameObject* o) {
             // Here the component is made by the registry and handed over with its TypeInfo, so
             // the caller never names the class. The phases must come out the same as with
             // AddComponent.
             const TypeInfo* type = TypeRegistry::find("AddsLateUpdate");
             return o->addComponent(type->create(), type);
         },
         {Update, LateUpdate}},
        {"an override calling the base hook",
         [](GameObject* o) -> Component* { return o->AddComponent<CallsBaseHook>(); },
         {FixedUpdate}},
        {"the transform", [](GameObject* o) -> Component* { return o->transform(); }, {}},
    };
    for (const auto& c : cases) {
        Component* component = c.add(GameObject::Create(c.what));
        // Lets the lists settle before they are read, since a component without a hook may stay
        // listed until its first frame is over.
        frames(2);
        // Checks both directions: a phase named in the case must list the component, and a phase
        // left out must not.
        for (Phase phase : {FixedUpdate, Update, LateUpdate})
            EXPECT_EQ(component->listedFor(phase), std::ranges::count(c.listed, phase) == 1)
                << c.what << ", phase " << int(phase);
    }
}

TEST_F(LifecycleTest, AnOverrideThatCallsTheBaseHookKeepsBeingCalled)
{
    GameObject::Create("A")->AddComponent<CallsBaseHook>();
    // More than one frame is needed, because a component dropped after its first call would still
    // have logged that one.
    frames(3);
    EXPECT_EQ(std::count(hookCalls.begin(), hookCalls.end(), "callsBase.fixedUpdate"), 3);
}

TEST_F(LifecycleTest, SelfRemovalDuringDispatchStillRunsTheOthers)
{
    struct SelfDisabler : Component {
        void update() override
        {
            hookCalls.push_back("disabler.update");
            // Leaves the update phase while that phase is being dispatched, with another component
            // still to come.
            setEnabled(false);
        }
    };
    GameObject::Create("A")->AddComponent<SelfDisabler>();
    add(GameObject::Create("B"), "b");
    frames(1);
    hookCalls.clear();
    frames(1);
    // The log was cleared after the frame in which it disabled itself, so these counts describe
    // the following frame: none from the disabler, one from b.
    EXPECT_EQ(std::count(hookCalls.begin(), hookCalls.end(), "disabler.update"), 0);
    EXPECT_EQ(std::count(hookCalls.begin(), hookCalls.end(), "b.update"), 1);
}

TEST_F(LifecycleTest, PhysicsStepsAreFixedAndCatchUp)
{
    Time::setTargetFrameRate(10); // 0.1 s frames: five 0.02 s steps each
    add(GameObject::Create("A"), "a");
    hookCalls.clear();
    frames(3);
    // Three frames of 0.1 s make 0.3 s, which is 15 steps of 0.02 s.
    EXPECT_EQ(std::count(hookCalls.begin(), hookCalls.end(), "a.fixedUpdate"), 15);
    Time::setTargetFrameRate(100); // 0.01 s frames: a step every other frame
    hookCalls.clear();
    frames(4);
    // Four frames of 0.01 s make 0.04 s, so two steps. Time short of a whole step has to carry
    // over from frame to frame.
    EXPECT_EQ(std::count(hookCalls.begin(), hookCalls.end(), "a.fixedUpdate"), 2);
}

TEST_F(LifecycleTest, PersistentObjectsSurviveSceneReplacement)
{
    auto* keep = GameObject::Create("Keep");
    auto* child = GameObject::Create("Child");
    child->transform()->setParent(keep->transform());
    GameObject::Create("Lose");
    Object::DontDestroyOnLoad(child); // moves the whole root
    world().replaceActiveScene(std::make_unique<Scene>("Next"));
    EXPECT_EQ(GameObject::Find("Lose"), nullptr);
    EXPECT_EQ(GameObject::Find("Keep"), keep);
    // Only the child was passed to DontDestroyOnLoad, yet its parent must be found in the
    // persistent scene.
    EXPECT_EQ(keep->scene(), world().persistentScene());
}

TEST_F(LifecycleTest, FindSeesOnlyActiveObjects)
{
    auto* o = GameObject::Create("Target");
    o->setTag("Player");
    EXPECT_EQ(GameObject::Find("Target"), o);
    EXPECT_EQ(GameObject::FindWithTag("Player"), o);
    // Deactivating hides the object from both lookups, by name and by tag, although it still
    // exists.
    o->SetActive(false);
    EXPECT_EQ(GameObject::Find("Target"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
}

namespace {

// A frame system that records its slots, and whether the object it watches was still there.
class SlotRecorder : public System {
public:
    std::string label;
    // A weak handle, so it does not keep the object alive. Left unset it counts as gone, and
    // present logs its plain form.
    Ref<GameObject> watched;
    void afterFixedStep() override { hookCalls.push_back(label + ".afterFixedStep"); }
    void afterLateUpdate() override { hookCalls.push_back(label + ".afterLateUpdate"); }
    void present() override { hookCalls.push_back(label + (watched ? ".present(watched there)" : ".present")); }
};

// Adds the recorders for one case and takes them out again (the systems outlive the world).
class SystemSlotsTest : public LifecycleTest {
protected:
    // The systems are registered by address, first before second, and the tests expect the slots
    // to run in that order.
    SystemSlotsTest()
    {
        first.label = "s1";
        second.label = "s2";
        World::addSystem(&first);
        World::addSystem(&second);
    }
    // The recorders are members of this fixture, so they have to be taken out before they are
    // destroyed, or World would keep pointers to dead objects.
    ~SystemSlotsTest() override
    {
        World::removeSystem(&first);
        World::removeSystem(&second);
    }
    SlotRecorder first;
    SlotRecorder second;
};

} // namespace

// Each slot runs every system in the order they were added, and a slot's place in the frame does not
// depend on which system came first: audio after late update always runs before the frame is drawn.
TEST_F(SystemSlotsTest, SlotsRunAtTheirPlaceInTheFrameInTheOrderAdded)
{
    auto* o = GameObject::Create("A");
    add(o, "a");
    // Only the first system watches the object, so only its present entry can report that the
    // object was there.
    first.watched = o;
    hookCalls.clear();
    // Requested before the frame begins, yet the object must last through all hooks and both
    // present calls of that frame.
    Object::Destroy(o);
    frames(1);
    EXPECT_EQ(hookCalls,
              (std::vector<std::string>{"a.start", "a.fixedUpdate", "s1.afterFixedStep", "s2.afterFixedStep",
                                        "a.update", "a.lateUpdate", "s1.afterLateUpdate", "s2.afterLateUpdate",
                                        "s1.present(watched there)", "s2.present", "a.onDisable", "a.onDestroy"}))
        << "the frame is drawn before this frame's destroys take effect";
}

TEST_F(SystemSlotsTest, SystemsStayThroughAWorldResetAndJoinOnlyOnce)
{
    // The constructor has already added this system. A second entry would show up as doubled s1
    // calls below.
    World::addSystem(&first);
    World::reset();
    // Sets the rate again after the reset, so that the frame holds exactly one physics step and
    // each afterFixedStep appears once.
    Time::setTargetFrameRate(50);
    hookCalls.clear();
    frames(1);
    EXPECT_EQ(hookCalls, (std::vector<std::string>{"s1.afterFixedStep", "s2.afterFixedStep", "s1.afterLateUpdate",
                                                   "s2.afterLateUpdate", "s1.present", "s2.present"}));
    // The fixture's destructor removes this system again, so removing one that is no longer
    // registered must do no harm.
    World::removeSystem(&first);
    hookCalls.clear();
    frames(1);
    EXPECT_EQ(hookCalls, (std::vector<std::string>{"s2.afterFixedStep", "s2.afterLateUpdate", "s2.present"}));
}
