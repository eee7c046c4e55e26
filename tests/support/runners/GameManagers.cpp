// The game's runner: every frame system, and the game's plain managers made anew after each case.
#include "engine/display/FrameSystems.h"
#include "game/Framework/Singleton/ManagerReset.h"
#include "support/TestRunner.h"

void testsupport::startFrameSystems()
{
    engine::FrameSystems::start();
}
void testsupport::resetAfterCase()
{
    ManagerReset::ResetManagers();
}
