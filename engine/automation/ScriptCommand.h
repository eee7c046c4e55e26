// The commands of an automation script, one table of them: each row names a command, its arguments
// and what it does, and reads a line into the command's own type, which runs it. The parser, the
// runner, `grove --help` and the contributor docs all take the commands from this table.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/automation/ScriptLine.h"
#include "engine/automation/ScriptRun.h"

namespace engine {

class ScriptCommand {
public:
    virtual ~ScriptCommand() = default;
    /// Reads the arguments; false (with the line's error set) when they do not fit.
    virtual bool read(ScriptLine& line) = 0;
    /// Runs once the frames before it have passed, against the state they left.
    virtual Outcome run(ScriptRun& run) = 0;
    /// True for a command that writes a screenshot (a headless run then draws).
    virtual bool takesScreenshot() const { return false; }
};

struct CommandSpec {
    std::string_view name;
    std::string_view arguments;
    std::string_view help;
    std::unique_ptr<ScriptCommand> (*make)();
};

/// What was found instead of the active object `query` means, for messages: "none", "only inactive
/// ones", "only 2 active matches".
std::string describeMissing(const ObjectQuery& query);

/// Every command, in the order the docs list them.
std::span<const CommandSpec> scriptCommands();
/// The row for `name`, or nullptr.
const CommandSpec* findScriptCommand(std::string_view name);

/// The commands for `grove --help`: one "  name ARGS  help" line each.
std::string scriptCommandsHelp();
/// The commands as the contributor docs list them: one "- `name ARGS`: help" line each.
std::string scriptCommandsMarkdown();
/// The commands as the README's table of flags names them: "`name ARGS` · …", bars escaped.
std::string scriptCommandsSummary();

} // namespace engine
