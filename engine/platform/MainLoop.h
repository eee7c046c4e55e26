// Who calls Runner::frame: the program's own loop on the desktop, the page's animation frames in the
// browser (where nothing may block, and main has returned long before the last frame).
#pragma once

#include <functional>
#include <string>

namespace engine {

class Runner;

/// How the program ended: its exit status and, after a failed script, the runner's message.
struct LoopEnd {
    int exitCode = 0;
    std::string failure{};
};

/// Runs `runner`'s frames, calling `frameDone` after each, until the runner is done; then `finish`.
/// Returns the exit status where the loop ends before this returns (the desktop). In the browser it
/// returns at once and the page's title tells the end: "grove: passed" or "grove: failed: <message>".
/// The three must stay alive until `finish` has run.
int runMainLoop(Runner& runner, std::function<void()> frameDone, std::function<LoopEnd()> finish);

} // namespace engine
