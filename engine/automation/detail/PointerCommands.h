// The commands a player's hand performs: pointer presses, drags and the wheel on named widgets (each
// checked first, see Actionability.h), and keys. Their input reaches Input frame by frame, as the
// platform's events do.
#pragma once

#include <memory>

#include "engine/automation/ScriptCommand.h"

namespace engine {

std::unique_ptr<ScriptCommand> makeClick();
std::unique_ptr<ScriptCommand> makePress();
std::unique_ptr<ScriptCommand> makeRelease();
std::unique_ptr<ScriptCommand> makeDrag();
std::unique_ptr<ScriptCommand> makeWheel();
std::unique_ptr<ScriptCommand> makeScrollTo();
std::unique_ptr<ScriptCommand> makeKey();

} // namespace engine
