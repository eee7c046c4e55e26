/*
 * Registers a listener with the Animator on the same object and turns each matching event name
 * into a call on the particle systems at or below the effect object. The listener captures this
 * component, so it has to be taken off again before the component goes.
 */
#include "engine/fx/ParticleCue.h"

#include "engine/anim/Animator.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/fx/ParticleSystem.h"

namespace engine {

void ParticleCue::awake()
{
    auto* animator = gameObject()->GetComponent<Animator>();
    GROVE_CHECK_OR_RETURN(animator, , "ParticleCue on \"", gameObject()->name(),
                          "\": the object has no Animator to listen to");
    m_animator = animator;
    m_listener = animator->addEventListener([this](const std::string& name) { fire(name); });
}

void ParticleCue::onDestroy()
{
    // The reference is empty when the Animator went first, and its listeners with it.
    if (Animator* animator = m_animator.get())
        animator->removeEventListener(m_listener);
}

void ParticleCue::fire(const std::string& name)
{
    // The listener hears all of the Animator's events, so the name is filtered here.
    if (name != event || !enabled())
        return;
    GameObject* target = effect.get();
    // The effect is looked up at each event, so systems added below it later are included.
    auto systems = target ? target->GetComponentsInChildren<ParticleSystem>(true) : std::vector<ParticleSystem*>();
    GROVE_CHECK_OR_RETURN(!systems.empty(), , "ParticleCue on \"", gameObject()->name(), "\": no particle system to ",
                          action, " for \"", event, "\"");
    for (ParticleSystem* system : systems) {
        if (action == "play")
            system->Play();
        else if (action == "stop")
            system->Stop();
        else
            system->Restart();
    }
}

void ParticleCue::describe(TypeBuilder<ParticleCue>& type)
{
    type.field("event", &ParticleCue::event)
        .field("effect", &ParticleCue::effect)
        .field("action", &ParticleCue::action);
}

} // namespace engine
