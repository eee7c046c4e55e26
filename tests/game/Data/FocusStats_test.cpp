// Day, week and month figures and streaks from sessions placed in local time.
#include <gtest/gtest.h>

#include "engine/core/WallClock.h"
#include "game/Data/FocusStats.h"

namespace {

// A session of `minutes` focused minutes starting at the local `iso` moment.
FocusSession At(const char* iso, int minutes, FocusEnding ending = FocusEnding::Completed)
{
    engine::WallTime t = *engine::parseIso8601(iso);
    return FocusSession{.start = t.utc,
                        .end = t.utc + minutes * 60,
                        .offset = t.offset,
                        .planned = minutes * 60,
                        .focused = minutes * 60,
                        .ending = ending};
}

std::int64_t Day(int y, int m, int d)
{
    return engine::daysFromCivil({y, m, d});
}

TEST(FocusStats, SessionsCountOnTheLocalDayTheyStarted)
{
    const std::vector<FocusSession> sessions = {
        // 23:30 in Beijing is still 2 March there, though it is 15:30 UTC.
        At("2026-03-02T23:30:00+08:00", 60),
        // Across midnight: counts on the day it started.
        At("2026-03-03T23:50:00+08:00", 25),
        // After flying to New York: early on 4 March there, already midday in Beijing.
        At("2026-03-04T00:10:00-05:00", 10),
        At("2026-03-04T09:00:00-05:00", 5, FocusEnding::Reset),
    };
    FocusStats stats(sessions);
    EXPECT_EQ(stats.On(Day(2026, 3, 2)).seconds, 3600);
    EXPECT_EQ(stats.On(Day(2026, 3, 3)).seconds, 1500);
    EXPECT_EQ(stats.On(Day(2026, 3, 4)).seconds, 900);
    EXPECT_EQ(stats.On(Day(2026, 3, 4)).completed, 1);
    EXPECT_EQ(stats.SessionsOn(Day(2026, 3, 4)).size(), 2u);
    EXPECT_EQ(stats.SecondsBetween(Day(2026, 3, 3), Day(2026, 3, 4)), 2400);
    EXPECT_EQ(stats.TotalSeconds(), 6000);
    EXPECT_EQ(stats.TotalCompleted(), 3);
}

TEST(FocusStats, Streaks)
{
    struct Case {
        const char* what;
        std::vector<FocusSession> sessions;
        int current; // on 10 March
        int best;
    };
    const Case cases[] = {
        {"none", {}, 0, 0},
        {"today only", {At("2026-03-10T08:00:00Z", 25)}, 1, 1},
        {"up to yesterday, none yet today", {At("2026-03-08T08:00:00Z", 25), At("2026-03-09T08:00:00Z", 25)}, 2, 2},
        {"broken two days ago",
         {At("2026-03-01T08:00:00Z", 25), At("2026-03-02T08:00:00Z", 25), At("2026-03-03T08:00:00Z", 25),
          At("2026-03-08T08:00:00Z", 25)},
         0,
         3},
        {"a reset day breaks it",
         {At("2026-03-08T08:00:00Z", 25), At("2026-03-09T08:00:00Z", 25, FocusEnding::Reset),
          At("2026-03-10T08:00:00Z", 25)},
         1,
         1},
        {"two sessions on one day count once",
         {At("2026-03-09T08:00:00Z", 25), At("2026-03-09T10:00:00Z", 25), At("2026-03-10T08:00:00Z", 25)},
         2,
         2},
    };
    for (const Case& c : cases) {
        FocusStats stats(c.sessions);
        EXPECT_EQ(stats.CurrentStreak(Day(2026, 3, 10)), c.current) << c.what;
        EXPECT_EQ(stats.BestStreak(), c.best) << c.what;
    }
}

TEST(FocusStats, WeeksAndMonths)
{
    EXPECT_EQ(WeekStart(Day(2026, 3, 4)), Day(2026, 3, 2)); // a Wednesday
    EXPECT_EQ(WeekStart(Day(2026, 3, 2)), Day(2026, 3, 2)); // a Monday
    EXPECT_EQ(WeekStart(Day(2026, 3, 8)), Day(2026, 3, 2)); // a Sunday
    EXPECT_EQ(WeekStart(Day(1969, 12, 31)), Day(1969, 12, 29));
    EXPECT_EQ(MonthStart(Day(2026, 3, 31)), Day(2026, 3, 1));
    EXPECT_EQ(AddMonths(Day(2026, 1, 31), 1), Day(2026, 2, 1));
    EXPECT_EQ(AddMonths(Day(2026, 1, 15), -1), Day(2025, 12, 1));
    EXPECT_EQ(AddMonths(Day(2026, 12, 15), 1), Day(2027, 1, 1));
}

} // namespace
