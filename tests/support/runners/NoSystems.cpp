// Runners of layers below the frame systems: their cases step the world alone.
#include "support/TestRunner.h"

void testsupport::startFrameSystems() {}
void testsupport::resetAfterCase() {}
