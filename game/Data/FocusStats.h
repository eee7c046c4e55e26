// Figures drawn from the session history: focus per local day, streaks and totals. A session counts
// on the local day it started, in the offset it started under, so travel or a clock change never
// moves it to another day.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "game/Data/FocusSession.h"

/// The Monday (a day since 1970-01-01) of the week `day` falls in.
std::int64_t WeekStart(std::int64_t day);
/// The first day of the month `day` falls in.
std::int64_t MonthStart(std::int64_t day);
/// The first day of the month `months` months after (before, when negative) the one `day` is in.
std::int64_t AddMonths(std::int64_t day, int months);

class FocusStats {
public:
    struct Day {
        /// Seconds focused in every session that started that day.
        std::int64_t seconds = 0;
        /// Sessions that ran to their end.
        int completed = 0;
    };

    explicit FocusStats(const std::vector<FocusSession>& sessions);

    /// The figures of `day` (zero when nothing was recorded).
    Day On(std::int64_t day) const;
    /// Seconds focused from `first` to `last`, both included.
    std::int64_t SecondsBetween(std::int64_t first, std::int64_t last) const;
    /// The sessions that started on `day`, oldest first.
    std::vector<FocusSession> SessionsOn(std::int64_t day) const;

    /// Seconds focused over all time.
    std::int64_t TotalSeconds() const { return m_totalSeconds; }
    /// Completed sessions over all time.
    int TotalCompleted() const { return m_totalCompleted; }
    /// Days in a row with a completed session up to `today`; a streak that reached yesterday still
    /// counts while today has none yet.
    int CurrentStreak(std::int64_t today) const;
    /// The longest run of days in a row with a completed session.
    int BestStreak() const { return m_bestStreak; }

private:
    const std::vector<FocusSession>& m_sessions;
    std::map<std::int64_t, Day> m_days;
    std::int64_t m_totalSeconds = 0;
    int m_totalCompleted = 0;
    int m_bestStreak = 0;
};
