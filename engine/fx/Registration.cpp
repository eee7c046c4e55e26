/*
 * Describes the particle types to the engine's TypeRegistry, so that their members can be reached
 * by string name. One function does all the work: it runs the animation registration, then adds
 * ParticleSystem and ParticleCue through chained calls. Plain data goes in as fields, two values
 * go in through setter functions, and three ParticleSystem functions go in as callable methods.
 */
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/fx/ParticleCue.h"
#include "engine/fx/ParticleSystem.h"

namespace engine {

// The strings given here are the lookup names, separate from the C++ identifiers. Renaming a
// member leaves its string untouched, while changing a string changes what users of the registry
// must ask for.
void registerFxTypes()
{
    // Animation registration comes first, so it has already run when the two types below are
    // added.
    registerAnimTypes();
    // simulationSpace and blend are bound to setters that take a name, not to data members, so a
    // value assigned through the registry passes through setSimulationSpaceName or setBlendName.
    // The other values are bound straight to their members.
    TypeRegistry::add<ParticleSystem>("ParticleSystem")
        .field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("startDelay", &ParticleSystem::startDelay)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startRotation", &ParticleSystem::startRotation)
        .field("angularVelocity", &ParticleSystem::angularVelocity)
        .field("startColor", &ParticleSystem::startColor)
        .field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("bursts", &ParticleSystem::bursts)
        .field("shape", &ParticleSystem::shape)
        .field("gravity", &ParticleSystem::gravity)
        .field("drag", &ParticleSystem::drag)
        .field("velocityOverLifetime", &ParticleSystem::velocityOverLifetime)
        .field("orbitalSpeed", &ParticleSystem::orbitalSpeed)
        .field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .property("simulationSpace", &ParticleSystem::setSimulationSpaceName)
        .property("blend", &ParticleSystem::setBlendName)
        .field("simulationSpeed", &ParticleSystem::simulationSpeed)
        .field("seed", &ParticleSystem::seed)
        .field("drawInScene", &ParticleSystem::drawInScene)
        .method("Play", &ParticleSystem::Play)
        .method("Stop", &ParticleSystem::Stop)
        .method("Restart", &ParticleSystem::Restart);
    // ParticleCue exposes data only: it has no callable methods here.
    TypeRegistry::add<ParticleCue>("ParticleCue")
        .field("event", &ParticleCue::event)
        .field("effect", &ParticleCue::effect)
        .field("action", &ParticleCue::action);
}

} // namespace engine
