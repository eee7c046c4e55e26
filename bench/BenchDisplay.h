// The display a benchmark draws on, opened through the program's own factory: none (the null
// renderer, same frame walk) or the real GL renderer on SDL's offscreen context. The program's frame
// systems are started first, as at its start-up. Frames run through the program's own Runner.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/display/Display.h"
#include "engine/display/FrameSystems.h"
#include "engine/render/PictureStore.h"

/// What the benchmarks ask of the frames they measure; every bench display reads it.
inline engine::FrameMeasuring& BenchMeasuring()
{
    static engine::FrameMeasuring measuring;
    return measuring;
}

/// A display of `kind` with the picture `picture` asks for; nullptr, with the benchmark skipped,
/// when it cannot be had.
inline std::unique_ptr<engine::Display> OpenBenchDisplay(benchmark::State& state, engine::DisplayKind kind,
                                                         engine::PictureOptions picture = {})
{
    engine::FrameSystems::start();
    std::string error;
    std::unique_ptr<engine::Display> display =
        engine::Display::open({.kind = kind, .picture = picture, .measuring = &BenchMeasuring()}, error);
    if (!display)
        state.SkipWithError(error.c_str());
    return display;
}
