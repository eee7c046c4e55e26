// The commands that pace a script and record what it shows: waiting frames, seconds or for an object,
// screenshots, quitting.
#pragma once

#include <memory>

#include "engine/automation/ScriptCommand.h"

namespace engine {

std::unique_ptr<ScriptCommand> makeFrames();
std::unique_ptr<ScriptCommand> makeSeconds();
std::unique_ptr<ScriptCommand> makeWaitFor();
std::unique_ptr<ScriptCommand> makeScreenshot();
std::unique_ptr<ScriptCommand> makeScreenshotShown();
std::unique_ptr<ScriptCommand> makeQuit();

} // namespace engine
