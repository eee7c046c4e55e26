// Sections: world and scenes; frame; destruction; routines; calls by name.
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

std::unique_ptr<World>& worldSlot()
{
    static std::unique_ptr<World> world;
    return world;
}

// The frame's systems outlive each world.
std::vector<System*>& systems()
{
    // Holds bare pointers and owns nothing: a system has to be removed before it is deleted, since
    // step calls each one listed.
    static std::vector<System*> list;
    return list;
}

// Game-time comparisons forgive float rounding so that 24 frames of 1/24 s make one second.
constexpr double kTimeEpsilon = 1e-6;

} // namespace

// --- world and scenes ----------------------------------------------------------------------------

World& World::get()
{
    // After a reset the next call builds a fresh world, so a World reference must not be kept
    // across reset.
    auto& slot = worldSlot();
    if (!slot)
        slot = std::make_unique<World>();
    return *slot;
}

void World::reset()
{
    auto& slot = worldSlot();
    // Drop pending scene changes first, then tear down while the slot still holds the world, and
    // only then delete it.
    SceneManager::clearPending();
    if (slot)
        slot->teardown();
    slot.reset();
}

World::World()
    : m_activeScene(std::make_unique<Scene>("Untitled")),
      m_persistentScene(std::make_unique<Scene>("DontDestroyOnLoad"))
{
    registerCoreTypes();
}

World::~World()
{
    // Stopped entries may already have a null handle; the others still own a coroutine frame that
    // has to be freed by hand.
    for (auto& r : m_routines)
        if (r.handle)
            r.handle.destroy();
}

void World::teardown()
{
    // Runs while this world is still World::get(), since the hooks may reach it.
    destroySceneObjects(*m_activeScene);
    destroySceneObjects(*m_persistentScene);
}

std::vector<Scene*> World::loadedScenes() const
{
    std::vector<Scene*> out;
    if (m_activeScene)
        out.push_back(m_activeScene.get());
    if (m_persistentScene)
        out.push_back(m_persistentScene.get());
    return out;
}

void World::replaceActiveScene(std::unique_ptr<Scene> scene)
{
    // The old objects go while their scene is still the active one, so their hooks run against it;
    // the persistent scene is not touched.
    destroySceneObjects(*m_activeScene);
    m_activeScene = std::move(scene);
    // The new objects were built inactive in hierarchy; wake them now that their scene is active.
    for (std::size_t i = 0; i < std::size_t(m_activeScene->rootCount()); ++i)
        m_activeScene->root(int(i))->updateActiveInHierarchy(true);
}

void World::destroySceneObjects(Scene& scene)
{
    // Root by root from the end; objects that hooks create meanwhile land in the scene and go too.
    while (scene.rootCount() > 0)
        destroyGameObject(scene.root(scene.rootCount() - 1));
}

void World::addSystem(System* system)
{
    if (!hasSystem(system))
        systems().push_back(system);
}

void World::removeSystem(System* system)
{
    std::erase(systems(), system);
}

bool World::hasSystem(const System* system)
{
    return std::find(systems().begin(), systems().end(), system) != systems().end();
}

// --- frame ---------------------------------------------------------------------------------------

void World::step(double realDelta)
{
    // One frame: advance the clocks, let scene changes in, then run starts, fixed steps, updates,
    // invokes, routines, late updates, systems and destroys. With realDelta 0.04 and timeScale
    // 0.5, realtime gains 0.04 and game time 0.02.
    TimeState& t = m_time;
    ++t.frameCount;
    t.realtime += realDelta;
    t.unscaledDeltaTime = float(realDelta);
    t.unscaledTime += realDelta;
    t.deltaTime = float(realDelta * t.timeScale);
    t.time += realDelta * t.timeScale;

    SceneManager::poll();
    runStarts();
    // Physics steps catch up with game time in fixed increments.
    while (t.fixedTime + t.fixedDeltaTime <= t.time + kTimeEpsilon) {
        // With fixedDeltaTime 0.02 and fixedTime at 0, a game time of 0.05 runs steps at 0.02 and
        // 0.04 and leaves 0.01 for later frames; a short frame may run none.
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        dispatch(Phase::FixedUpdate);
        for (System* s : systems())
            s->afterFixedStep();
        t.inFixedStep = false;
    }
    // Components activated during the fixed steps get start before their first update.
    runStarts();
    dispatch(Phase::Update);
    runInvokes();
    runRoutines();
    dispatch(Phase::LateUpdate);
    for (System* s : systems())
        s->afterLateUpdate();
    for (System* s : systems())
        s->present();
    // Last, so objects whose destruction was scheduled earlier in the frame still take part in it
    // up to here.
    flushDestroys();
}

void World::runStarts()
{
    while (!m_pendingStarts.empty()) {
        // Taking the list out lets start activate further components without disturbing this loop;
        // the outer loop then runs those in the same call.
        auto batch = std::move(m_pendingStarts);
        m_pendingStarts.clear();
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (!c)
                continue;
            // Cleared before the checks, so a component that is inactive now can be queued again
            // by its next activation.
            c->m_startQueued = false;
            if (c->m_started || !c->isActiveAndEnabled())
                continue;
            // Set before the call, so deactivating and reactivating inside start does not queue a
            // second one.
            c->m_started = true;
            c->start();
        }
    }
}

void World::componentActivated(Component* c)
{
    if (!c->m_started && !c->m_startQueued) {
        c->m_startQueued = true;
        m_pendingStarts.push_back(c);
    }
    for (int p = 0; p < kPhaseCount; ++p) {
        std::uint8_t bit = phaseBit(Phase(p));
        if (!(c->m_hooks & bit) || (c->m_listed & bit))
            continue;
        c->m_listed |= bit;
        // -1 marks a listed component that still waits in pending; mergePending gives it its real
        // index.
        c->m_slot[p] = -1;
        m_phases[p].pending.push_back(c);
    }
}

void World::componentDeactivated(Component* c)
{
    for (int p = 0; p < kPhaseCount; ++p)
        unlist(c, Phase(p));
}

void World::unlist(Component* c, Phase phase)
{
    int p = int(phase);
    std::uint8_t bit = phaseBit(phase);
    if (!(c->m_listed & bit))
        return;
    c->m_listed &= std::uint8_t(~bit);
    PhaseList& list = m_phases[p];
    if (c->m_slot[p] >= 0) {
        // The list may be mid-dispatch: leave a hole and compact after the walk.
        list.items[std::size_t(c->m_slot[p])] = nullptr;
        list.holes = true;
        c->m_slot[p] = -1;
    } else {
        std::erase(list.pending, c);
    }
}

void World::mergePending(PhaseList& list, Phase phase)
{
    int p = int(phase);
    // Holes go first, because the comparisons and the slot loop below dereference the entries.
    if (list.holes) {
        std::erase(list.items, nullptr);
        list.holes = false;
    }
    if (!list.pending.empty()) {
        // Keep creation order: new components usually have the largest serials, so this is an append.
        // (A plain sort, not inplace_merge: serials are unique, and libstdc++ 12's merge buffer trips ASan.)
        auto bySerial = [](const Component* a, const Component* b) { return a->m_serial < b->m_serial; };
        // Items with serials 3, 7 and pending 9, 12 need no sort; a pending 5 would, to give 3, 5,
        // 7.
        bool append = list.items.empty() || (std::is_sorted(list.pending.begin(), list.pending.end(), bySerial) &&
                                             bySerial(list.items.back(), list.pending.front()));
        list.items.insert(list.items.end(), list.pending.begin(), list.pending.end());
        if (!append)
            std::sort(list.items.begin(), list.items.end(), bySerial);
        list.pending.clear();
    }
    // Erasing and inserting shift entries, and unlist finds a component by this index.
    for (std::size_t i = 0; i < list.items.size(); ++i)
        list.items[i]->m_slot[p] = int(i);
}

void World::dispatch(Phase phase)
{
    PhaseList& list = m_phases[int(phase)];
    if (list.items.empty() && list.pending.empty())
        return;
    if (!list.pending.empty() || list.holes)
        mergePending(list, phase);
    // Components enabled during the walk wait in `pending` until the next dispatch.
    std::size_t count = list.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list.items[i];
        if (!c)
            continue;
        switch (phase) {
        case Phase::FixedUpdate:
            c->fixedUpdate();
            break;
        case Phase::Update:
            c->update();
            break;
        case Phase::LateUpdate:
            c->lateUpdate();
            break;
        }
    }
    if (list.holes)
        mergePending(list, phase);
}

// --- destruction ---------------------------------------------------------------------------------

void World::scheduleDestroy(ObjectId id, float delay)
{
    // Stores an id and a game-time deadline: the object may be gone by then, and while timeScale
    // is 0 a positive delay does not run out.
    m_destroys.push_back({id, m_time.time + std::max(0.0f, delay)});
}

void World::flushDestroys()
{
    // Index loop: onDestroy hooks may schedule more destroys, which are flushed in this pass when due.
    std::vector<PendingDestroy> later;
    for (std::size_t i = 0; i < m_destroys.size(); ++i) {
        // A copy, since a hook may append to m_destroys and move its storage.
        PendingDestroy d = m_destroys[i];
        if (d.due > m_time.time + kTimeEpsilon) {
            later.push_back(d);
            continue;
        }
        // An object already deleted by an earlier destroy in this pass no longer resolves and is
        // skipped.
        if (Object* o = Object::resolve(d.id))
            destroyNow(o);
    }
    // Entries added during the loop were visited too, as the size is read each round, so this
    // loses none.
    m_destroys = std::move(later);
}

void World::destroyNow(Object* o)
{
    if (auto* go = dynamic_cast<GameObject*>(o))
        destroyGameObject(go);
    else if (auto* c = dynamic_cast<Component*>(o))
        destroyComponent(c);
}

namespace {

void collectDestroyHooks(GameObject* o, std::vector<Ref<Component>>& out)
{
    // The object's own components come before those of its children, so onDestroy runs from parent
    // to child. References are collected because a hook may delete a component further down the
    // list.
    for (const auto& c : o->components())
        out.push_back(c.get());
    for (int i = 0; i < o->childCount(); ++i)
        collectDestroyHooks(o->child(i), out);
}

} // namespace

void World::destroyGameObject(GameObject* object)
{
    if (object->m_destroyed)
        return;
    // Set before the hooks, so one that destroys this object again returns at the check above.
    object->m_destroyed = true;
    // Deactivation runs onDisable through the subtree; then onDestroy on each awoken component.
    object->updateActiveInHierarchy(false);
    std::vector<Ref<Component>> hooks;
    collectDestroyHooks(object, hooks);
    for (auto& ref : hooks) {
        Component* c = ref.get();
        if (!c || c->m_destroyed)
            continue;
        c->m_destroyed = true;
        forgetHost(c);
        if (c->m_awoken)
            c->onDestroy();
    }
    // Hooks can only have scheduled further work; the object itself is still where it was.
    if (Object::resolve(object->id()) != object)
        return;
    if (object->m_parent) {
        auto& siblings = object->m_parent->m_children;
        // The child list owns the object, so erasing the entry deletes it and its subtree.
        std::erase_if(siblings, [object](const auto& c) { return c.get() == object; });
    } else if (Scene* scene = object->m_scene) {
        scene->release(object).reset();
    }
}

void World::destroyComponent(Component* c)
{
    if (c->m_destroyed)
        return;
    GROVE_CHECK_OR_RETURN(!dynamic_cast<Transform*>(c), ,
                          "a Transform cannot be destroyed on its own; destroy its GameObject \"",
                          c->gameObject()->name(), "\" instead");
    // Deactivate first, while the component is still in place; the erase at the end frees it,
    // after which c must not be used.
    c->deactivate();
    c->m_destroyed = true;
    forgetHost(c);
    if (c->m_awoken)
        c->onDestroy();
    auto& list = c->gameObject()->m_components;
    std::erase_if(list, [c](const auto& owned) { return owned.get() == c; });
}

void World::forgetHost(Component* c)
{
    // Clears the places from which the world would still call the component. Queued starts need no
    // step here, as runStarts checks each reference.
    stopAllRoutines(c);
    cancelInvoke(c, {});
    for (int p = 0; p < kPhaseCount; ++p)
        unlist(c, Phase(p));
}

void World::makePersistent(Object* object)
{
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(object))
            go = c->gameObject();
    if (!go)
        return;
    GameObject* root = go->transform()->root()->gameObject();
    Scene* scene = root->scene();
    if (scene == m_persistentScene.get())
        return;
    m_persistentScene->adopt(scene->release(root));
}

// --- routines ------------------------------------------------------------------------------------

RoutineHandle World::startRoutine(Component* host, Routine routine)
{
    if (routine.done())
        return {};
    // release hands the coroutine frame over to this list, which is why the entry's handle is
    // destroyed explicitly later.
    m_routines.push_back({++m_nextRoutineId, host, routine.release()});
    return {m_nextRoutineId};
}

void World::stopRoutine(Component* host, RoutineHandle handle)
{
    for (auto& r : m_routines)
        if (r.id == handle.id && r.host.get() == host && !r.stopped) {
            // The entry is only marked: runRoutines walks the list by index and erases stopped
            // entries at its end.
            r.stopped = true;
            // A routine that stops itself is still on the stack: its frame goes after it suspends.
            if (r.id != m_runningRoutine) {
                r.handle.destroy();
                r.handle = {};
            }
        }
}

void World::stopAllRoutines(Component* host)
{
    for (auto& r : m_routines)
        if (r.host.get() == host && !r.stopped)
            stopRoutine(host, {r.id});
}

std::size_t World::routineCount() const
{
    return std::size_t(std::count_if(m_routines.begin(), m_routines.end(), [](const auto& r) { return !r.stopped; }));
}

namespace {

bool waitIsOver(const detail::WaitState& s, const TimeState& t)
{
    using W = detail::WaitState;
    // With afterFrame 10 the wait ends in frame 11, not in frame 10.
    if (auto* f = std::get_if<W::Frame>(&s.wait))
        return t.frameCount > f->afterFrame;
    if (auto* g = std::get_if<W::GameTime>(&s.wait))
        return t.time + kTimeEpsilon >= g->until;
    if (auto* r = std::get_if<W::RealTime>(&s.wait))
        return t.realtime + kTimeEpsilon >= r->until;
    // An empty predicate counts as over instead of blocking the routine for good, and so does a
    // null operation below.
    if (auto* pred = std::get_if<std::function<bool()>>(&s.wait))
        return !*pred || (*pred)();
    if (auto* op = std::get_if<std::shared_ptr<AsyncOperation>>(&s.wait))
        return !*op || (*op)->isDone();
    return true;
}

} // namespace

void World::runRoutines()
{
    // Index loop: resumed routines may start new ones (appended, first resumed next frame).
    std::size_t count = m_routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_routines[i].stopped)
            continue;
        // A routine does not outlive its host: with the host gone, its frame is freed without
        // being resumed.
        if (!m_routines[i].host) {
            m_routines[i].stopped = true;
            m_routines[i].handle.destroy();
            m_routines[i].handle = {};
            continue;
        }
        Routine::Handle h = m_routines[i].handle;
        if (!waitIsOver(h.promise().state, m_time))
            continue;
        // Tells stopRoutine not to free the frame that is executing; 0 afterwards means that none
        // is.
        m_runningRoutine = m_routines[i].id;
        h.resume();
        m_runningRoutine = 0;
        // Re-index: routines started during the resume may have reallocated the list.
        RoutineEntry& e = m_routines[i];
        if (e.stopped || h.done()) {
            e.stopped = true;
            if (e.handle) {
                e.handle.destroy();
                e.handle = {};
            }
        }
    }
    std::erase_if(m_routines, [](const RoutineEntry& r) { return r.stopped; });
}

// --- calls by name -------------------------------------------------------------------------------

void World::invoke(Component* host, std::string_view method, double delay, double rate)
{
    const TypeInfo* type = host->typeInfo();
    // Checked now, so a wrong name is reported where it is used and not when the call falls due.
    GROVE_CHECK_OR_RETURN(type && type->findMethod(method), , "Invoke: \"", method, "\" is not a registered method of ",
                          type ? type->name : "this component", " on \"", host->gameObject()->name(), "\"");
    // A negative rate means a single call. A rate from 0 to just under 1e-6 is refused, as due
    // would hardly move on and the call would repeat each frame.
    GROVE_CHECK_OR_RETURN(!(rate >= 0.0 && rate < 1e-6), , "InvokeRepeating: the repeat rate of \"", method,
                          "\" must be above 0");
    m_invokes.push_back({host, std::string(method), m_time.time + std::max(0.0, delay), rate});
}

void World::cancelInvoke(Component* host, std::string_view method)
{
    // Entries are only flagged, since this may run from inside runInvokes; an empty method matches
    // each call of the host.
    for (auto& e : m_invokes)
        if (e.host.get() == host && (method.empty() || e.method == method))
            e.cancelled = true;
}

bool World::isInvoking(const Component* host, std::string_view method) const
{
    return std::any_of(m_invokes.begin(), m_invokes.end(), [&](const InvokeEntry& e) {
        return !e.cancelled && e.host.get() == host && (method.empty() || e.method == method);
    });
}

void World::runInvokes()
{
    // Calls added by the invoked methods wait for the next frame, even with no delay.
    std::size_t count = m_invokes.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copy what we need: the call may add invokes and reallocate the list.
        if (m_invokes[i].cancelled || m_invokes[i].due > m_time.time + kTimeEpsilon)
            continue;
        Component* host = m_invokes[i].host.get();
        if (!host || host->m_destroyed) {
            m_invokes[i].cancelled = true;
            continue;
        }
        // Settled before the call, so a method that cancels itself stays cancelled. With due 1.0,
        // rate 0.5 and time 1.7 it runs once and due becomes 1.5, so it runs again next frame.
        if (m_invokes[i].rate < 0.0)
            m_invokes[i].cancelled = true;
        else
            m_invokes[i].due += m_invokes[i].rate;
        std::string method = m_invokes[i].method;
        if (const auto* fn = host->typeInfo()->findMethod(method))
            (*fn)(*host);
    }
    std::erase_if(m_invokes, [](const InvokeEntry& e) { return e.cancelled; });
}

} // namespace engine
