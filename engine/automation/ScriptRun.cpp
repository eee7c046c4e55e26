/*
 * Keeps what a script run still has to wait for and how it ended. Commands queue input frames or
 * waiting, and spendFrame uses these up one frame per call: queued input first, then counted
 * frames, then game time.
 */
#include "engine/automation/ScriptRun.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Quoted.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Failure messages quote what was expected and found; a label may hold any amount of text.
constexpr std::size_t kMaxShownBytes = 300;

} // namespace

void ScriptRun::feedFrame(std::function<void()> feed)
{
    m_frames.push_back(std::move(feed));
}

void ScriptRun::waitFrames(long long n)
{
    m_waitFrames += n;
}

void ScriptRun::waitSeconds(double seconds)
{
    // The deadline is fixed at the call and replaces an earlier one, while waitFrames adds up.
    m_waitUntil = Time::time() + seconds;
}

Outcome ScriptRun::fail(const std::string& expected, const std::string& found)
{
    // Set before finish, because exitCode reads it to choose 1 over 0.
    m_failure = shortened(m_place, kMaxShownBytes) + "\n  expected: " + shortened(expected, kMaxShownBytes) +
                "\n  found:    " + shortened(found, kMaxShownBytes);
    Log::error("automation failed at ", m_failure);
    finish();
    return Outcome::Failed;
}

void ScriptRun::finish()
{
    m_finished = true;
    m_frames.clear();
    Application::Quit(exitCode());
}

bool ScriptRun::spendFrame()
{
    if (!m_frames.empty()) {
        // Taken off the queue before it runs, so a feed may itself queue frames or end the run,
        // which clears the queue.
        auto feed = std::move(m_frames.front());
        m_frames.pop_front();
        if (feed)
            feed();
        return true;
    }
    if (m_waitFrames > 0) {
        --m_waitFrames;
        return true;
    }
    if (m_waitUntil >= 0.0) {
        if (Time::time() + 1e-6 < m_waitUntil)
            return true;
        m_waitUntil = -1.0;
    }
    return false;
}

} // namespace engine
