/*
 * Registers framesPerSecond as a field, so scene JSON can set it by name.
 */
#include "engine/core/TargetFrameRate.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void TargetFrameRate::describe(TypeBuilder<TargetFrameRate>& type)
{
    type.field("framesPerSecond", &TargetFrameRate::framesPerSecond);
}

} // namespace engine
