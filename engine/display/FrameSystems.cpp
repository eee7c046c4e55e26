/*
 * Registers the physics and audio singletons by address, so later worlds run the same instances.
 */
#include "engine/display/FrameSystems.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace engine::FrameSystems {

void start()
{
    World::addSystem(&Physics::get());
    World::addSystem(&AudioSystem::get());
}

} // namespace engine::FrameSystems
