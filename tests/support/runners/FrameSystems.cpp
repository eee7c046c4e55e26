// Runners of layers that have every frame system: they start them as the program does.
#include "engine/display/FrameSystems.h"
#include "support/TestRunner.h"

void testsupport::startFrameSystems()
{
    engine::FrameSystems::start();
}
void testsupport::resetAfterCase() {}
