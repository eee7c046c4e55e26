// Components: behaviour attached to a GameObject. The world calls the lifecycle hooks in this order:
// awake (on creation on an active object), onEnable, start (before the first per-frame call),
// fixedUpdate (each 0.02 s physics step), update, routines and delayed calls, lateUpdate,
// then pending destroys at the end of the frame (onDisable, onDestroy).
// Per-frame hooks are opt-in: a component that does not override one is never called for it again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
struct TypeInfo;

enum class Phase : std::uint8_t { FixedUpdate, Update, LateUpdate };
inline constexpr int kPhaseCount = 3;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;

    bool enabled() const { return m_enabled; }
    /// Enabling or disabling calls onEnable / onDisable when the object is active in the hierarchy.
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    /// The registered type of this component, or nullptr when its type was never registered.
    const TypeInfo* typeInfo() const { return m_typeInfo; }

    /// Hosts `routine` (already run up to its first wait) until it finishes, is stopped or this dies.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    /// Calls the registered method `method` of this component after `delay` seconds of game time.
    void Invoke(std::string_view method, float delay);
    /// Calls `method` after `delay`, then every `rate` seconds until cancelled.
    void InvokeRepeating(std::string_view method, float delay, float rate);
    /// Cancels pending calls of `method` on this component (all of them with an empty name).
    void CancelInvoke(std::string_view method = {});
    bool IsInvoking(std::string_view method = {}) const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate();
    virtual void update();
    virtual void lateUpdate();
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class GameObject;
    friend class World;
    friend struct TemplateBuilder;

    // Runs awake (once) and onEnable when this becomes active and enabled; the reverse for deactivate.
    void activate();
    void deactivate();

    GameObject* m_gameObject = nullptr;
    const TypeInfo* m_typeInfo = nullptr;
    std::uint64_t m_serial = 0;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_activated = false; // onEnable ran and onDisable has not yet
    bool m_started = false;
    bool m_startQueued = false;
    bool m_destroyed = false;
    // Set by the base per-frame hooks the first time they run: the subclass did not override them.
    std::uint8_t m_lacksHook = 0;
    std::uint8_t m_listed = 0;
    std::int32_t m_slot[kPhaseCount] = {-1, -1, -1};
};

} // namespace engine
