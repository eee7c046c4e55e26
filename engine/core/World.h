// The world: scenes, the frame loop phases, deferred destruction, routines and delayed calls.
// One world exists per process; tests reset it to start fresh.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class Scene;
class GameObject;

/// Engine modules (physics, audio, rendering) plug into the frame through a system. Each hook is a
/// named slot at a fixed point of the frame; a system overrides the slots it needs.
class System {
public:
    virtual ~System() = default;
    /// After each physics step's fixedUpdate hooks (physics delivers its contacts here).
    virtual void afterFixedStep() {}
    /// After lateUpdate, before the frame is drawn (audio moves on by the frame's real time).
    virtual void afterLateUpdate() {}
    /// Draws and presents the frame, after every other slot and before pending destroys are flushed.
    virtual void present() {}
};

class World {
public:
    /// The process's world, created on first use.
    static World& get();
    /// Destroys every object and scene (running their hooks) and starts a fresh world. For tests and tools.
    static void reset();

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// Runs one frame that took `realDelta` seconds of real time.
    void step(double realDelta);

    TimeState& time() { return m_time; }
    const TimeState& time() const { return m_time; }

    Scene* activeScene() const { return m_activeScene.get(); }
    Scene* persistentScene() const { return m_persistentScene.get(); }
    /// The active scene and the persistent one (persistent last).
    std::vector<Scene*> loadedScenes() const;
    /// Replaces the active scene by `scene`: the old scene's objects are destroyed at once, then the
    /// new scene's objects are activated (their awake and onEnable run). Persistent objects stay.
    void replaceActiveScene(std::unique_ptr<Scene> scene);

    /// Adds a system to the frame of this world and of every later one (World::reset keeps them: the
    /// systems are the process's). Systems are added once at start-up, in the order each slot runs
    /// them; adding one that is already there changes nothing.
    static void addSystem(System* system);
    static void removeSystem(System* system);
    static bool hasSystem(const System* system);

    // Used by objects and components.
    void scheduleDestroy(ObjectId id, float delay);
    void makePersistent(Object* object);
    void componentActivated(Component* component);
    void componentDeactivated(Component* component);
    void destroyNow(Object* object);

    RoutineHandle startRoutine(Component* host, Routine routine);
    void stopRoutine(Component* host, RoutineHandle handle);
    void stopAllRoutines(Component* host);
    std::size_t routineCount() const;

    void invoke(Component* host, std::string_view method, double delay, double rate);
    void cancelInvoke(Component* host, std::string_view method);
    bool isInvoking(const Component* host, std::string_view method) const;

    std::uint64_t nextSerial() { return ++m_serial; }

private:
    struct PhaseList {
        std::vector<Component*> items;
        std::vector<Component*> pending;
        bool holes = false;
    };
    struct RoutineEntry {
        std::uint64_t id;
        Ref<Component> host;
        Routine::Handle handle;
        bool stopped = false;
    };
    struct InvokeEntry {
        Ref<Component> host;
        std::string method;
        double due;
        double rate; // < 0: once
        bool cancelled = false;
    };
    struct PendingDestroy {
        ObjectId id;
        double due;
    };

    void teardown();
    void runStarts();
    void unlist(Component* component, Phase phase);
    void dispatch(Phase phase);
    void mergePending(PhaseList& list, Phase phase);
    void runRoutines();
    void runInvokes();
    void flushDestroys();
    void destroyGameObject(GameObject* object);
    void destroyComponent(Component* component);
    void destroySceneObjects(Scene& scene);
    void forgetHost(Component* component);

    TimeState m_time;
    std::unique_ptr<Scene> m_activeScene;
    std::unique_ptr<Scene> m_persistentScene;
    PhaseList m_phases[kPhaseCount];
    std::vector<Ref<Component>> m_pendingStarts;
    std::vector<RoutineEntry> m_routines;
    std::uint64_t m_nextRoutineId = 0;
    std::uint64_t m_runningRoutine = 0;
    std::vector<InvokeEntry> m_invokes;
    std::vector<PendingDestroy> m_destroys;
    std::uint64_t m_serial = 0;
};

} // namespace engine
