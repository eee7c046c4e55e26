// Components: behaviour attached to a GameObject. The world calls the lifecycle hooks in this order:
// awake (on creation on an active object), onEnable, start (before the first per-frame call),
// fixedUpdate (each 0.02 s physics step), update, routines and delayed calls, lateUpdate,
// then pending destroys at the end of the frame (onDisable, onDestroy).
// Per-frame hooks are opt-in: the world calls only the ones a component's class overrides, found when
// the component is made (Component::make), so one it does not override costs nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
struct TypeInfo;

enum class Phase : std::uint8_t { FixedUpdate, Update, LateUpdate };
inline constexpr int kPhaseCount = 3;

constexpr std::uint8_t phaseBit(Phase phase)
{
    return std::uint8_t(1u << int(phase));
}

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    /// Makes a T that the world calls for the per-frame hooks its class overrides. Every component
    /// is made this way (AddComponent, the type registry's factories).
    template <typename T> static std::unique_ptr<T> make();

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;

    bool enabled() const { return m_enabled; }
    /// Enabling or disabling calls onEnable / onDisable when the object is active in the hierarchy.
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    /// Whether the world calls this component's hook for `phase` each frame (it is on that phase's list).
    bool listedFor(Phase phase) const { return (m_listed & phaseBit(phase)) != 0; }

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
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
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
    // The phases whose hook the class overrides (a phaseBit each); all of them until make says otherwise.
    std::uint8_t m_hooks = phaseBit(Phase::FixedUpdate) | phaseBit(Phase::Update) | phaseBit(Phase::LateUpdate);
    std::uint8_t m_listed = 0;
    std::int32_t m_slot[kPhaseCount] = {-1, -1, -1};
};

/// The phases whose hook T's class, or a class between it and Component, overrides (a phaseBit each).
/// Taking a hook's address names the class that last declared it: Component itself only when no
/// class on the way overrides it. (Hooks are overridden publicly: a private override does not compile here.)
template <typename T> constexpr std::uint8_t perFrameHooksOf()
{
    using Inherited = void (Component::*)();
    std::uint8_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), Inherited>)
        hooks |= phaseBit(Phase::FixedUpdate);
    if constexpr (!std::is_same_v<decltype(&T::update), Inherited>)
        hooks |= phaseBit(Phase::Update);
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), Inherited>)
        hooks |= phaseBit(Phase::LateUpdate);
    return hooks;
}

template <typename T> std::unique_ptr<T> Component::make()
{
    static_assert(std::is_base_of_v<Component, T>);
    auto made = std::make_unique<T>();
    static_cast<Component&>(*made).m_hooks = perFrameHooksOf<T>();
    return made;
}

} // namespace engine
