/*
 * Adds the two animation components to the type registry under their scene names, after core types
 * and anim decoders.
 */
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSchedule.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void registerAnimTypes()
{
    registerCoreTypes();
    registerAnimDecoders();
    TypeRegistry::add<Animator>("Animator");
    TypeRegistry::add<AnimatorSchedule>("AnimatorSchedule");
}

} // namespace engine
