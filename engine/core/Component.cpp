/*
 * Turns changes of a component's enabled and object state into paired lifecycle calls, and
 * forwards coroutine and delayed-call requests to World, passing the component along. activate
 * runs awake once, then onEnable; deactivate undoes an activation only if m_activated shows that
 * one took place.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Transform* Component::transform() const
{
    return m_gameObject ? m_gameObject->transform() : nullptr;
}

bool Component::isActiveAndEnabled() const
{
    return m_enabled && m_gameObject && m_gameObject->activeInHierarchy() && !m_destroyed;
}

void Component::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    if (enabled)
        activate();
    else
        deactivate();
}

void Component::activate()
{
    if (m_destroyed || !m_gameObject || !m_gameObject->activeInHierarchy())
        return;
    if (!m_awoken) {
        // Set before the hook runs, so an activation triggered from inside awake does not call it
        // again.
        m_awoken = true;
        awake();
    }
    // awake may have disabled this, deactivated the object or destroyed it.
    if (m_activated || !m_enabled || m_destroyed || !m_gameObject->activeInHierarchy())
        return;
    m_activated = true;
    onEnable();
    World::get().componentActivated(this);
}

void Component::deactivate()
{
    if (!m_activated)
        return;
    // Cleared first, so a nested deactivate from either call below returns at once.
    m_activated = false;
    World::get().componentDeactivated(this);
    onDisable();
}

RoutineHandle Component::StartCoroutine(Routine routine)
{
    return World::get().startRoutine(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle)
{
    World::get().stopRoutine(this, handle);
}

void Component::StopAllCoroutines()
{
    World::get().stopAllRoutines(this);
}

void Component::Invoke(std::string_view method, float delay)
{
    // A one-shot call has no rate, so -1.0 fills the place where InvokeRepeating passes its own.
    World::get().invoke(this, method, delay, -1.0);
}

void Component::InvokeRepeating(std::string_view method, float delay, float rate)
{
    World::get().invoke(this, method, delay, rate);
}

void Component::CancelInvoke(std::string_view method)
{
    World::get().cancelInvoke(this, method);
}

bool Component::IsInvoking(std::string_view method) const
{
    return World::get().isInvoking(this, method);
}

} // namespace engine
