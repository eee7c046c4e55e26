// The physics runner: the fixed step's contacts come from the physics system, as in the program.
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "support/TestRunner.h"

void testsupport::startFrameSystems()
{
    engine::World::addSystem(&engine::Physics::get());
}
void testsupport::resetAfterCase() {}
