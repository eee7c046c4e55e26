// The automation runner: a script of one command a line ('#' starts a comment) that drives the real
// program through its real input path, one frame at a time, as a player's hand would. The commands
// are listed in ScriptCommand.cpp (and by `grove --help`); names of objects are read by ObjectQuery.
// Pointer commands act on a widget only once a player could: it is active and interactable, in view
// inside the window and its clipping masks (a scroll view is dragged to bring it there), and the
// topmost receiver of the pointer at the point pressed; otherwise the run fails saying what covers or
// clips it. A failed expectation prints the line, what was expected and what was found, and quits with
// exit code 1. A script is at most 1 MiB, its lines at most 4096 bytes without control bytes; one that
// holds no command is an error.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/automation/ScriptCommand.h"
#include "engine/core/Result.h"

namespace engine {

class GameObject;

class AutomationRunner {
public:
    using ScreenshotHandler = ScriptRun::ScreenshotHandler;

    /// Reads and checks a whole script; an unknown command or malformed line is an error naming the line.
    static Result<AutomationRunner> load(const std::filesystem::path& file);
    static Result<AutomationRunner> parse(std::string_view text, std::string origin);

    void setScreenshotHandler(ScreenshotHandler handler) { m_run.setScreenshotHandler(std::move(handler)); }
    /// True when some command of the script takes a screenshot (and so needs real pixels).
    bool takesScreenshots() const;

    /// Once per frame, after Input::beginFrame and the platform's events, before World::step: checks
    /// expectations against the state the previous frames left and feeds this frame's input.
    /// At the end of the script (or at `quit`) it asks the application to quit with exitCode().
    void step();

    bool finished() const { return m_run.finished(); }
    /// 0 while every expectation held, 1 after a failure.
    int exitCode() const { return m_run.exitCode(); }
    /// The failure message, empty while nothing failed.
    const std::string& failure() const { return m_run.failure(); }

    /// The object `name` means (see ObjectQuery): with "#K" the K-th active match, else the first active
    /// match, else (unless `activeOnly`) the first inactive one; nullptr for none or a malformed name.
    static GameObject* find(std::string_view name, bool activeOnly);

private:
    struct Line {
        std::unique_ptr<ScriptCommand> command;
        int number = 0;
        std::string source;
    };

    AutomationRunner() = default;

    std::string m_origin;
    std::vector<Line> m_lines;
    std::size_t m_next = 0;
    ScriptRun m_run;
};

} // namespace engine
