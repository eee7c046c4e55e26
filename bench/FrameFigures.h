// A frame's work as the benchmarks report it: draw calls, triangles, shadow texels, bytes uploaded and,
// on a GL renderer that can count them, the fragments each kind of pass shaded.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "BenchDisplay.h"
#include "engine/display/Display.h"
#include "engine/display/Runner.h"
#include "engine/render/Renderer.h"

/// CPU time of the whole process (the software rasteriser's threads too) from construction, per
/// benchmark iteration, as the counter processCpuMs.
class ProcessCpu {
public:
    void report(benchmark::State& state) const
    {
        double iterations = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["processCpuMs"] = (now() - m_start) * 1e3 / iterations;
    }

private:
    static double now()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }
    double m_start = now();
};

/// Runs four more frames of `runner` (their fragments counted, on a GL renderer) and sets the counters
/// to their mean. Each frame draws the world again as if it moved (the unchanged overlays stay kept):
/// redrawnPx, redrawRects, issuedDrawCalls and issuedTriangles say what that redraw sent, drawCalls
/// and triangles what the whole frame holds.
inline void ReportFrameFigures(benchmark::State& state, engine::Runner& runner, engine::Display& display)
{
    constexpr int kFrames = 4;
    const char* pixelNames[] = {"pxShadow", "pxOpaque", "pxSky", "pxTransparent", "pxOverlay"};
    std::map<std::string, double> sum, pixels;
    engine::FrameMeasuring& measuring = BenchMeasuring();
    engine::FrameMeasuring before = measuring;
    measuring = {.worldAlwaysMoves = true, .countFragments = true};
    for (int i = 0; i < kFrames; ++i) {
        runner.frame();
        const engine::RenderStats& s = display.renderer().stats();
        sum["drawCalls"] += s.drawCalls;
        sum["issuedDrawCalls"] += s.issuedDrawCalls;
        sum["issuedTriangles"] += s.issuedTriangles;
        sum["redrawnPx"] += double(s.redrawnPixels);
        sum["redrawRects"] += s.redrawRects;
        sum["shadowDrawCalls"] += s.shadowDrawCalls;
        sum["triangles"] += s.triangles;
        sum["shadowTexels"] += double(s.shadowTexels);
        sum["uploadedBytes"] += double(s.uploadedBytes);
        pixels["pxCleared"] += double(s.clearedPixels);
        for (int k = 0; k < int(engine::PassKind::Count); ++k)
            pixels[pixelNames[k]] += double(s.shadedPixels[k]);
    }
    measuring = before;
    // Pixel counts only where there are pixels (not the null renderer's).
    std::vector<std::uint8_t> rgba;
    glm::ivec2 size;
    if (display.readPixels(rgba, size))
        sum.insert(pixels.begin(), pixels.end());
    for (const auto& [name, total] : sum)
        state.counters[name] = total / kFrames;
}
