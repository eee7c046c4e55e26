// The audio runner: sources are mixed by the audio system after each late update, as in the program.
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "support/TestRunner.h"

void testsupport::startFrameSystems()
{
    engine::World::addSystem(&engine::AudioSystem::get());
}
void testsupport::resetAfterCase() {}
