/*
 * Sums the sessions per local day once, in the constructor, and answers the day, range and streak
 * questions from that map. Days are plain counts, so week and month steps need no time zone. The
 * session vector is held by reference and must outlive the object; a session added to it later
 * reaches SessionsOn but not the sums or streaks.
 */
#include "game/Data/FocusStats.h"

// The second modulo keeps the remainder in 0..6 before 1970 too: day -4, a Sunday, gives 6 and so
// Monday -10.
std::int64_t WeekStart(std::int64_t day)
{
    // 1970-01-01 was a Thursday: three days after a Monday.
    std::int64_t sinceMonday = ((day + 3) % 7 + 7) % 7;
    return day - sinceMonday;
}

std::int64_t MonthStart(std::int64_t day)
{
    engine::CivilDate date = engine::civilFromDays(day);
    return engine::daysFromCivil({date.year, date.month, 1});
}

std::int64_t AddMonths(std::int64_t day, int months)
{
    engine::CivilDate date = engine::civilFromDays(day);
    int index = date.year * 12 + (date.month - 1) + months;
    // Division truncates toward zero, so a negative index is shifted to round down: -1 becomes
    // year -1, month 12.
    int year = index >= 0 ? index / 12 : (index - 11) / 12;
    return engine::daysFromCivil({year, index - year * 12 + 1, 1});
}

FocusStats::FocusStats(const std::vector<FocusSession>& sessions) : m_sessions(sessions)
{
    for (const FocusSession& s : sessions) {
        Day& day = m_days[s.day()];
        day.seconds += s.focused;
        m_totalSeconds += s.focused;
        if (s.ending == FocusEnding::Completed) {
            ++day.completed;
            ++m_totalCompleted;
        }
    }
    int run = 0;
    std::int64_t previous = 0;
    for (const auto& [day, figures] : m_days) {
        if (figures.completed == 0)
            continue;
        // The map runs in day order, so completed days 3, 4 and 6 give runs of 1, 2 and 1.
        run = run > 0 && day == previous + 1 ? run + 1 : 1;
        previous = day;
        m_bestStreak = std::max(m_bestStreak, run);
    }
}

FocusStats::Day FocusStats::On(std::int64_t day) const
{
    auto it = m_days.find(day);
    return it == m_days.end() ? Day{} : it->second;
}

std::int64_t FocusStats::SecondsBetween(std::int64_t first, std::int64_t last) const
{
    std::int64_t total = 0;
    for (auto it = m_days.lower_bound(first); it != m_days.end() && it->first <= last; ++it)
        total += it->second.seconds;
    return total;
}

std::vector<FocusSession> FocusStats::SessionsOn(std::int64_t day) const
{
    std::vector<FocusSession> out;
    for (const FocusSession& s : m_sessions)
        if (s.day() == day)
            out.push_back(s);
    return out;
}

int FocusStats::CurrentStreak(std::int64_t today) const
{
    std::int64_t day = On(today).completed > 0 ? today : today - 1;
    int streak = 0;
    while (On(day).completed > 0) {
        ++streak;
        --day;
    }
    return streak;
}
