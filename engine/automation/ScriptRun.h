// What a running script's commands act on: the frames of input still to feed, the waiting, the
// failure that ends the run. The runner owns one and steps it once a frame.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

/// What running a command came to.
enum class Outcome {
    /// Go on with the next command.
    Done,
    /// The run is over (ScriptRun::fail said why).
    Failed,
    /// Run the same command again once the frames it queued have passed (a list scrolled first,
    /// an object waited for).
    Again,
    /// End the run here, as at the end of the script.
    Quit,
};

class ScriptRun {
public:
    /// Writes a PNG of the last presented frame (`shown`: as the window shows it); returns an error
    /// message or "".
    using ScreenshotHandler = std::function<std::string(const std::filesystem::path& file, bool shown)>;

    /// Queues one frame whose input is what `feed` sends through Input, as the platform's events would.
    void feedFrame(std::function<void()> feed);
    /// Lets `n` frames pass before the next command.
    void waitFrames(long long n);
    /// Lets `seconds` of game time pass before the next command.
    void waitSeconds(double seconds);
    /// Fails the command being run: records where and why and ends the run.
    Outcome fail(const std::string& expected, const std::string& found);
    /// Ends the run; the application is asked to quit with exitCode().
    void finish();

    void setScreenshotHandler(ScreenshotHandler handler) { m_screenshot = std::move(handler); }
    const ScreenshotHandler& screenshotHandler() const { return m_screenshot; }

    bool finished() const { return m_finished; }
    int exitCode() const { return m_failure.empty() ? 0 : 1; }
    const std::string& failure() const { return m_failure; }

    /// Where the command being run comes from, for failures: "file:line: source".
    void setPlace(std::string place) { m_place = std::move(place); }
    /// Uses this frame for queued input or waiting; false when nothing was queued.
    bool spendFrame();

private:
    std::deque<std::function<void()>> m_frames;
    long long m_waitFrames = 0;
    double m_waitUntil = -1.0;
    std::string m_place;
    ScreenshotHandler m_screenshot;
    bool m_finished = false;
    std::string m_failure;
};

} // namespace engine
