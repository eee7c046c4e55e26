/*
 * Registers the animation types, then the particle system and particle cue under the names scene
 * files use.
 */
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/fx/ParticleCue.h"
#include "engine/fx/ParticleSystem.h"

namespace engine {

void registerFxTypes()
{
    registerAnimTypes();
    TypeRegistry::add<ParticleSystem>("ParticleSystem");
    TypeRegistry::add<ParticleCue>("ParticleCue");
}

} // namespace engine
