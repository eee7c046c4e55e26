#include "game/Data/FocusHistory.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"

namespace {

// Now, held to the moments the log can hold: a clock set before year 0 or after 9999 still records.
engine::WallTime Now()
{
    engine::WallTime now = engine::WallClock::now();
    now.utc = std::clamp(now.utc, FocusSession::kEarliest, FocusSession::kLatest);
    return now;
}

} // namespace

std::filesystem::path FocusHistory::LogPath()
{
    return engine::Application::persistentDataPath() / FocusLog::kFileName;
}

void FocusHistory::Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_read = FocusLog::Read(LogPath());
    if (!m_read.error.empty())
        engine::Log::error("FocusHistory: ", m_read.error);
}

const std::vector<FocusSession>& FocusHistory::Sessions()
{
    Load();
    return m_read.sessions;
}

const FocusLog::ReadResult& FocusHistory::LastRead()
{
    Load();
    return m_read;
}

void FocusHistory::BeginSession(int planned, int scene)
{
    // Read (and mended) before the first append, so a torn line never runs into the new one.
    Load();
    engine::WallTime now = Now();
    m_open = FocusSession{.start = now.utc, .end = now.utc, .offset = now.offset, .planned = planned, .scene = scene};
}

void FocusHistory::AddFocusedSecond()
{
    if (m_open)
        ++m_open->focused;
}

void FocusHistory::AddEarned(long long amount)
{
    if (m_open)
        m_open->earned += amount;
}

void FocusHistory::AddPause()
{
    if (m_open)
        ++m_open->pauses;
}

void FocusHistory::EndSession(FocusEnding ending)
{
    if (!m_open)
        return;
    FocusSession session = *m_open;
    m_open.reset();
    session.ending = ending;
    session.end = std::max(session.start, Now().utc);
    m_read.sessions.push_back(session);
    std::string error;
    if (!FocusLog::Append(LogPath(), session, error))
        engine::Log::error("FocusHistory: the session is not recorded: ", error);
}
