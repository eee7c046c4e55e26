/*
 * Implements the script commands that steer the run itself: waiting, taking screenshots and
 * quitting. Each stores its arguments in read() and answers run() with an Outcome. The fixed waits
 * hand their length to the ScriptRun and are done at once, whereas waiting for an object returns
 * Again and keeps its deadline between calls.
 */
#include "engine/automation/detail/FlowCommands.h"

#include <climits>

#include "engine/core/Time.h"

namespace engine {
namespace {

class Frames final : public ScriptCommand {
    bool read(ScriptLine& line) override
    {
        m_count = line.whole("a number of frames", "a whole number of 0 or more", 0, LLONG_MAX).value_or(0);
        return !line.failed() && line.end();
    }
    Outcome run(ScriptRun& run) override
    {
        // The command does not count frames itself: the ScriptRun holds the wait, so Done here
        // means that the wait was requested.
        run.waitFrames(m_count);
        return Outcome::Done;
    }
    long long m_count = 0;
};

class Seconds final : public ScriptCommand {
    bool read(ScriptLine& line) override
    {
        m_seconds = line.number("a number of seconds", "a number of 0 or more", 0.0).value_or(0.0);
        return !line.failed() && line.end();
    }
    Outcome run(ScriptRun& run) override
    {
        run.waitSeconds(m_seconds);
        return Outcome::Done;
    }
    double m_seconds = 0.0;
};

// Looks once a frame until the object is active; what a worker brings on the real clock arrives when
// the machine gets to it.
class WaitForCommand final : public ScriptCommand {
    bool read(ScriptLine& line) override
    {
        if (auto t = line.target())
            m_target = std::move(*t);
        m_seconds = line.number("a number of seconds", "a number of seconds of 0 or more", 0.0).value_or(0.0);
        return !line.failed() && line.end();
    }
    Outcome run(ScriptRun& run) override
    {
        // The object is looked for before the deadline is tested, so one that appears on the last
        // look still passes. Clearing the deadline lets a later run of the same command start a
        // new wait.
        if (m_target.query.find(true)) {
            m_deadline.reset();
            return Outcome::Done;
        }
        // The clock starts at the first look that misses, not when the line is read. Even 0
        // seconds therefore gets a second look.
        if (!m_deadline)
            m_deadline = Time::time() + m_seconds;
        else if (Time::time() + 1e-6 >= *m_deadline)
            return run.fail("an active \"" + m_target.name + "\" within " + shortNumber(m_seconds) + " seconds",
                            describeMissing(m_target.query));
        return Outcome::Again;
    }
    ScriptTarget m_target;
    double m_seconds = 0.0;
    // Empty while no wait is under way.
    std::optional<double> m_deadline;
};

class Screenshot : public ScriptCommand {
public:
    explicit Screenshot(bool shown) : m_shown(shown) {}

private:
    bool read(ScriptLine& line) override
    {
        m_file = line.word("a file name").value_or("");
        return !line.failed() && line.end();
    }
    Outcome run(ScriptRun& run) override
    {
        if (!run.screenshotHandler())
            return run.fail("a screenshot of the last frame", "no renderer that can read pixels");
        // The handler answers with an error text, and an empty one means success. m_shown is
        // passed through to it and is the sole difference between the two screenshot factories.
        if (std::string err = run.screenshotHandler()(m_file, m_shown); !err.empty())
            return run.fail("a screenshot in " + m_file, err);
        return Outcome::Done;
    }
    // Lets code that holds a ScriptCommand learn of the screenshot without running the command.
    bool takesScreenshot() const override { return true; }
    std::string m_file;
    bool m_shown;
};

class Quit final : public ScriptCommand {
    bool read(ScriptLine& line) override { return line.end(); }
    Outcome run(ScriptRun&) override { return Outcome::Quit; }
};

} // namespace

std::unique_ptr<ScriptCommand> makeFrames()
{
    return std::make_unique<Frames>();
}
std::unique_ptr<ScriptCommand> makeSeconds()
{
    return std::make_unique<Seconds>();
}
std::unique_ptr<ScriptCommand> makeWaitFor()
{
    return std::make_unique<WaitForCommand>();
}
std::unique_ptr<ScriptCommand> makeScreenshot()
{
    return std::make_unique<Screenshot>(false);
}
std::unique_ptr<ScriptCommand> makeScreenshotShown()
{
    return std::make_unique<Screenshot>(true);
}
std::unique_ptr<ScriptCommand> makeQuit()
{
    return std::make_unique<Quit>();
}

} // namespace engine
