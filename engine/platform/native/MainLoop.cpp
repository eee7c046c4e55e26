/*
 * Runs frames back to back on the calling thread; frameDone also follows the last frame, before
 * finish.
 */
#include "engine/platform/MainLoop.h"

#include "engine/display/Runner.h"

namespace engine {

int runMainLoop(Runner& runner, std::function<void()> frameDone, std::function<LoopEnd()> finish)
{
    for (bool more = true; more;) {
        more = runner.frame();
        frameDone();
    }
    return finish().exitCode;
}

} // namespace engine
