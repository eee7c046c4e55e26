// One frame of the program, the same wherever frames come from: the desktop's loop, the browser's
// animation frames, the tools and the benchmarks. A frame waits for its time, takes the display's
// events, turns a signal into a quit, gives the canvas the display's size, feeds the script, steps the
// world, writes the asked-for screenshot and shows what was drawn.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Clock.h"
#include "engine/render/Renderer.h"

namespace engine {

class AutomationRunner;
class Display;

struct RunnerDesc {
    /// Quit after this many frames.
    std::optional<long long> frames{};
    /// Written from the last frame before quitting.
    std::filesystem::path screenshot{};
    /// Fed once a frame; its screenshots are taken from `display`.
    AutomationRunner* script = nullptr;
    /// Every frame advances one frame interval and nothing sleeps.
    bool virtualTime = false;
    /// On the virtual clock, the seconds each frame advances (0: one interval at the target frame
    /// rate): a tool stepping a focus session a second a frame.
    double frameSeconds = 0.0;
    /// Called each frame once the world is stepped (and drawn, when it was), before the frame is
    /// shown: for tools reading the drawn picture, which the back buffer may not keep past a present.
    std::function<void()> drawn{};
};

class Runner {
public:
    /// `display` outlives the runner; the render system joins the frame with it.
    Runner(Display& display, RunnerDesc desc);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    /// Runs one frame, waiting for its time first; a hidden display gets no frame, only a short wait
    /// for events. False once the program should end: quit was asked for, or the frames ran out.
    bool frame();
    /// Seconds until the next frame is due (0 when it is, and always on the virtual clock): where
    /// someone else schedules frames, a frame asked for early is skipped rather than waited for.
    double untilDue() const;
    /// The frames run so far (a hidden display's calls run none).
    long long framesRun() const { return m_frame; }
    /// False when the asked-for screenshot could not be written.
    bool screenshotOk() const { return m_screenshotOk; }

private:
    Display& m_display;
    RunnerDesc m_desc;
    std::unique_ptr<Clock> m_clock;
    FramePacer m_pacer;
    RenderSystem m_renderSystem;
    long long m_frame = 0;
    bool m_screenshotOk = true;
};

/// Writes the last frame drawn (`shown`: what the display shows of it) as a PNG; false, logged, when
/// there is none or it cannot be written.
bool writeScreenshot(Display& display, const std::filesystem::path& path, bool shown = false);

} // namespace engine
