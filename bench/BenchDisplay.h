// The display a benchmark draws on, opened through the program's own factory: none (the null
// renderer, same frame walk) or the real GL renderer on SDL's offscreen context. The program's frame
// systems are started first, as at its start-up.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/display/Display.h"
#include "engine/display/FrameSystems.h"

/// A display of `kind` (drawing with `multisample` samples a pixel when given); nullptr, with the
/// benchmark skipped, when it cannot be had.
inline std::unique_ptr<engine::Display> OpenBenchDisplay(benchmark::State& state, engine::DisplayKind kind,
                                                         std::optional<int> multisample = {})
{
    engine::FrameSystems::start();
    std::string error;
    std::unique_ptr<engine::Display> display = engine::Display::open({.kind = kind, .multisample = multisample}, error);
    if (!display)
        state.SkipWithError(error.c_str());
    return display;
}
