// The checks of a script: each compares what the program shows now with what the script expects and
// fails the run, naming both, when they differ.
#pragma once

#include <memory>

#include "engine/automation/ScriptCommand.h"

namespace engine {

std::unique_ptr<ScriptCommand> makeExpectText();
std::unique_ptr<ScriptCommand> makeExpectActive();
std::unique_ptr<ScriptCommand> makeExpectInteractable();
std::unique_ptr<ScriptCommand> makeExpectCount();
std::unique_ptr<ScriptCommand> makeExpectApart();
std::unique_ptr<ScriptCommand> makeExpectInside();
std::unique_ptr<ScriptCommand> makeExpectLegible();
std::unique_ptr<ScriptCommand> makeExpectNumber();
std::unique_ptr<ScriptCommand> makeExpectPosition();
std::unique_ptr<ScriptCommand> makeExpectVisible();

} // namespace engine
