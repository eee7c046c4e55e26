#include "game/Data/FocusHistory.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/os/DurableFile.h"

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

std::filesystem::path FocusHistory::OpenPath()
{
    return engine::Application::persistentDataPath() / "FocusLog.open.jsonl";
}

void FocusHistory::Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_read = FocusLog::Read(LogPath());
    if (!m_read.error.empty())
        engine::Log::error("FocusHistory: ", m_read.error);
    RecordInterrupted();
}

void FocusHistory::RecordInterrupted()
{
    std::string text, error;
    if (DurableFile::read(OpenPath(), text, error) == DurableFile::ReadOutcome::Missing)
        return;
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    std::optional<FocusSession> session = FocusLog::ParseLine(text);
    // Ended and appended, then killed before the open copy went: the log has it.
    bool recorded = session && std::any_of(m_read.sessions.begin(), m_read.sessions.end(), [&](const FocusSession& s) {
                        return s.start == session->start && s.planned == session->planned;
                    });
    if (!session) {
        // A power cut may leave the unflushed copy empty or cut short; its seconds are lost with it.
        engine::Log::warning("FocusHistory: the session left open by the last run cannot be read",
                             error.empty() ? "" : ": ", error, "; it is not recorded");
    } else if (!recorded) {
        session->ending = FocusEnding::Interrupted;
        m_read.sessions.push_back(*session);
        if (!FocusLog::Append(LogPath(), *session, error)) {
            // Kept for the next start to try again; it is counted in this run's statistics.
            engine::Log::error("FocusHistory: the interrupted session is not recorded yet: ", error);
            return;
        }
        engine::Log::warning("FocusHistory: the last run ended during a session; recorded it as interrupted after ",
                             session->focused, " s");
    }
    if (!DurableFile::remove(OpenPath(), error))
        engine::Log::error("FocusHistory: ", error);
}

void FocusHistory::KeepOpen()
{
    FocusSession session = *m_open;
    session.end = std::max(session.start, Now().utc);
    std::string error;
    if (!DurableFile::writeUnflushed(OpenPath(), FocusLog::FormatLine(session), error))
        engine::Log::error("FocusHistory: cannot keep the session under way: ", error);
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
    KeepOpen();
}

void FocusHistory::AddFocusedSecond()
{
    if (!m_open)
        return;
    ++m_open->focused;
    KeepOpen();
}

void FocusHistory::AddEarned(long long amount)
{
    if (m_open)
        m_open->earned += amount;
}

void FocusHistory::AddPause()
{
    if (!m_open)
        return;
    ++m_open->pauses;
    KeepOpen();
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
    // Only once the log has it: a death in between is found by the next start and not recorded twice.
    if (!DurableFile::remove(OpenPath(), error))
        engine::Log::error("FocusHistory: ", error);
}
