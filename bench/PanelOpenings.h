// Opening a panel in a benchmark, frame by frame until it is complete, and timing it: the first opening in the
// process on its own (it also reads the panel's templates from their package), then one opening
// per benchmark iteration, each closed again outside the timing.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/display/Runner.h"

/// Runs frames of `runner` until `done()` holds; how many it took, or 0 when it still did not after
/// `giveUpAfter`.
template <typename Done> int StepUntil(Done done, engine::Runner& runner, int giveUpAfter)
{
    int waited = 0;
    do {
        runner.frame();
        ++waited;
    } while (!done() && waited < giveUpAfter);
    return done() ? waited : 0;
}

/// `open()` steps frames until the panel is complete and returns how many it took (0: it never
/// was); `close()` hides it again. Sets the counters coldFrames, coldMs and `framesCounter`;
/// false, with the benchmark skipped with `failure`, when an opening failed. The first opening is
/// timed once per call site and process, so the null and GL runs of a panel report the same one.
template <typename Open, typename Close>
bool TimeOpenings(benchmark::State& state, Open open, Close close, const char* framesCounter, const char* failure)
{
    static int coldFrames = 0;
    static double coldMs = 0.0;
    if (coldFrames == 0) {
        auto start = std::chrono::steady_clock::now();
        coldFrames = open();
        coldMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        close();
    }
    int frames = 0;
    for (auto _ : state) {
        int waited = open();
        if (waited == 0) {
            state.SkipWithError(failure);
            return false;
        }
        frames += waited;
        state.PauseTiming();
        close();
        state.ResumeTiming();
    }
    state.counters["coldFrames"] = coldFrames;
    state.counters["coldMs"] = coldMs;
    state.counters[framesCounter] = double(frames) / double(state.iterations());
    return true;
}
