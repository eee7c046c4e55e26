/*
 * Ties one named animation event to the playback of a group of particle systems: awake subscribes
 * fire to the Animator's events, fire ignores other names and acts on the effect's systems, and
 * onDestroy unsubscribes.
 */
#include "engine/fx/ParticleCue.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"

namespace engine {

void ParticleCue::awake()
{
    auto* animator = gameObject()->GetComponent<Animator>();
    if (!animator) {
        Log::error("ParticleCue on \"", gameObject()->name(), "\": the object has no Animator to listen to");
        return;
    }
    m_animator = animator;
    // The lambda captures this, so onDestroy has to remove it through m_listener before the
    // component goes away.
    m_listener = animator->addEventListener([this](const std::string& name) { fire(name); });
}

void ParticleCue::onDestroy()
{
    if (Animator* animator = m_animator.get())
        animator->removeEventListener(m_listener);
}

void ParticleCue::fire(const std::string& name)
{
    if (name != event || !enabled())
        return;
    GameObject* target = effect.get();
    auto systems = target ? target->GetComponentsInChildren<ParticleSystem>(true) : std::vector<ParticleSystem*>();
    // An unset effect and an effect without particle systems both end up here as an empty list.
    if (systems.empty()) {
        Log::error("ParticleCue on \"", gameObject()->name(), "\": no particle system to ", action, " for \"", event,
                   "\"");
        return;
    }
    for (ParticleSystem* system : systems) {
        if (action == "play")
            system->Play();
        else if (action == "stop")
            system->Stop();
        else
            system->Restart();
    }
}

} // namespace engine
