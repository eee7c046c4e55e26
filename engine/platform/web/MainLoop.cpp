#include "engine/platform/MainLoop.h"

#include <memory>

#include <emscripten.h>
#include <emscripten/console.h>

#include "engine/core/Log.h"
#include "engine/display/Runner.h"

namespace engine {
namespace {

// The longest a run of virtual-time frames may hold the page before it yields, in milliseconds.
constexpr double kVirtualBurst = 12.0;
// A frame due later than this (a focus session's one a second) is waited for with a timer rather than
// at every animation frame, so the page does not wake 60 times a second for it; the last stretch is
// waited at animation frames, in step with the screen. Seconds.
constexpr double kTimerFrom = 0.1;
constexpr double kAnimationFrame = 1.0 / 60.0;

// How the next call is scheduled, from how long until the next frame is due.
void scheduleNext(double untilDue)
{
    if (untilDue > kTimerFrom)
        emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, int((untilDue - kAnimationFrame) * 1000.0));
    else
        emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

struct Loop {
    Runner& runner;
    std::function<void()> frameDone;
    std::function<LoopEnd()> finish;
};

std::unique_ptr<Loop> g_loop;

// The log reaches the browser's console as well as the saves folder; warnings and errors already go
// there through standard error.
const int g_consoleSink = Log::addSink([](LogLevel level, std::string_view message) {
    if (level < LogLevel::Warning)
        emscripten_console_log(std::string(message).c_str());
});

// What the page can read of the frames: how many ran, and when the first was shown (milliseconds
// since navigation), for its tests and figures.
void countFrames(long long frames)
{
    EM_ASM(
        {
            if ($0 >= 1 && !Module.groveFirstFrameAt)
                Module.groveFirstFrameAt = performance.now();
            Module.groveFrames = $0;
        },
        double(frames));
}

void end()
{
    emscripten_cancel_main_loop();
    LoopEnd end = g_loop->finish();
    std::string title =
        end.exitCode == 0
            ? std::string("grove: passed")
            : "grove: failed: " + (end.failure.empty() ? "exit status " + std::to_string(end.exitCode) : end.failure);
    Log::info(title);
    emscripten_set_window_title(title.c_str());
    g_loop.reset();
}

// Called at animation frames or by a timer (see scheduleNext): a frame not yet due is skipped (the page's rate is not
// the game's); on the virtual clock every call is due, and frames follow one another for a short burst.
void tick()
{
    double started = emscripten_get_now();
    while (g_loop && g_loop->runner.untilDue() <= 0.0) {
        bool more = g_loop->runner.frame();
        countFrames(g_loop->runner.framesRun());
        g_loop->frameDone();
        if (!more)
            end();
        else if (emscripten_get_now() - started >= kVirtualBurst)
            break;
    }
    if (g_loop)
        scheduleNext(g_loop->runner.untilDue());
}

} // namespace

int runMainLoop(Runner& runner, std::function<void()> frameDone, std::function<LoopEnd()> finish)
{
    g_loop.reset(new Loop{runner, std::move(frameDone), std::move(finish)});
    emscripten_set_main_loop(tick, 0, false);
    return 0;
}

} // namespace engine
