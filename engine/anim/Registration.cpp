/*
 * Registers the two animation components by name, after the core types and animation decoders. A
 * property is set through a member function, while a field is bound straight to the data member.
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
    TypeRegistry::add<Animator>("Animator")
        .property("controller", &Animator::setControllerName)
        .property("clip", &Animator::setClipName)
        .field("speed", &Animator::speed)
        .field("cycleOffset", &Animator::cycleOffset);
    TypeRegistry::add<AnimatorSchedule>("AnimatorSchedule")
        .field("steps", &AnimatorSchedule::steps)
        .field("period", &AnimatorSchedule::period);
}

} // namespace engine
