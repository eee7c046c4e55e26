// Owner of the session history for the whole process: the sessions of the log (read at first use,
// which also mends a damaged log) and the session under way, which is appended as it ends.
//
// The session under way is also kept, as one line, in FocusLog.open.jsonl, rewritten (without a
// flush, like the focus it pays) at each second and each pause: a process that dies during a
// session leaves it there, and the next start records it as interrupted with the seconds paid.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "game/Data/FocusLog.h"
#include "game/Data/FocusSession.h"
#include "game/Framework/Singleton/BaseManager.h"

class FocusHistory : public BaseManager<FocusHistory> {
    friend class BaseManager<FocusHistory>;

public:
    /// Reads the log the first time (later calls do nothing); a damaged log is mended and reported
    /// then, and a session that a dying process left open is recorded as interrupted.
    void Load();
    /// Every recorded session, oldest first.
    const std::vector<FocusSession>& Sessions();
    /// What reading the log found (torn or set-aside lines).
    const FocusLog::ReadResult& LastRead();

    /// Opens a session of `planned` seconds in scene `scene`, starting now.
    void BeginSession(int planned, int scene);
    /// True between BeginSession and EndSession.
    bool HasOpenSession() const { return m_open.has_value(); }
    /// The session under way, or nullptr.
    const FocusSession* OpenSession() const { return m_open ? &*m_open : nullptr; }
    /// One second of the open session was focused.
    void AddFocusedSecond();
    /// `amount` focus was paid during the open session.
    void AddEarned(long long amount);
    /// The open session was paused.
    void AddPause();
    /// Ends the open session now as `ending`, records it and appends it to the log (nothing when none).
    void EndSession(FocusEnding ending);

    /// The log's path in the per-user folder.
    static std::filesystem::path LogPath();
    /// Where the session under way is kept while it runs.
    static std::filesystem::path OpenPath();

private:
    FocusHistory() = default;

    // Keeps the open session in OpenPath, for the next start should this process die.
    void KeepOpen();
    // Records the session a dead process left in OpenPath, unless the log has it already.
    void RecordInterrupted();

    bool m_loaded = false;
    FocusLog::ReadResult m_read;
    std::optional<FocusSession> m_open;
};
