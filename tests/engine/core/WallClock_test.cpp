/*
 * Checks reading and writing ISO 8601 text, converting dates to day numbers and back, and the
 * clock that can be started at a chosen moment. A WallTime holds seconds since 1970 in UTC and the
 * zone's offset in seconds, so one moment can be written in several local times.
 */
#include <gtest/gtest.h>

#include "engine/core/WallClock.h"

namespace {

using engine::CivilDate;

TEST(WallClock, Iso8601Moments)
{
    struct Case {
        const char* text;
        std::int64_t utc;
        std::int32_t offset;
    };
    // The second and third texts are the same moment, 01:00 UTC on 2 March, on different local
    // dates.
    const Case cases[] = {
        {"1970-01-01T00:00:00Z", 0, 0},
        {"2026-03-02T09:00:00+08:00", 1772413200, 8 * 3600},
        {"2026-03-01T20:00:00-05:00", 1772413200, -5 * 3600},
        {"2024-02-29T23:59:59+05:30", 1709231399, 5 * 3600 + 1800},
    };
    for (const Case& c : cases) {
        std::optional<engine::WallTime> t = engine::parseIso8601(c.text);
        ASSERT_TRUE(t) << c.text;
        EXPECT_EQ(t->utc, c.utc) << c.text;
        EXPECT_EQ(t->offset, c.offset) << c.text;
        // The stored offset brings back the original text; offset 0 is written as Z.
        EXPECT_EQ(engine::formatIso8601(*t), c.text);
    }
    for (const char* bad : {"", "2026-03-02", "2026-03-02T09:00:00", "2026-02-30T09:00:00Z", "2026-13-01T00:00:00Z",
                            "2026-03-02T24:00:00Z", "2026-03-02T09:00:00+8", "2026-03-02 09:00:00Z",
                            "2026-03-02T09:00:00+15:00", "2026-03-02T09:00:00Zjunk"})
        EXPECT_FALSE(engine::parseIso8601(bad)) << bad;
}

TEST(WallClock, CivilDaysBothWays)
{
    struct Case {
        CivilDate date;
        std::int64_t days;
    };
    const Case cases[] = {
        {{1970, 1, 1}, 0}, {{1969, 12, 31}, -1}, {{2000, 2, 29}, 11016}, {{2000, 3, 1}, 11017}, {{2100, 3, 1}, 47541},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::daysFromCivil(c.date), c.days);
        CivilDate back = engine::civilFromDays(c.days);
        EXPECT_EQ(back.year, c.date.year);
        EXPECT_EQ(back.month, c.date.month);
        EXPECT_EQ(back.day, c.date.day);
    }
    // The second before 1970 belongs to day -1; plain integer division would round it to day 0.
    EXPECT_EQ(engine::dayOfLocalSeconds(-1), -1);
    EXPECT_EQ(engine::daysInMonth(2024, 2), 29);
    // 2100 divides by 100 but not by 400, so it is no leap year.
    EXPECT_EQ(engine::daysInMonth(2100, 2), 28);
    EXPECT_EQ(engine::daysInMonth(2026, 12), 31);
}

TEST(WallClock, StartsAtAGivenMoment)
{
    engine::WallClock::startAt({1000, 3600});
    engine::WallTime now = engine::WallClock::now();
    EXPECT_GE(now.utc, 1000);
    EXPECT_EQ(now.offset, 3600);
    // The start moment is set through a static call, so it would otherwise carry over into later
    // tests.
    engine::WallClock::useSystemClock();
    EXPECT_GT(engine::WallClock::now().utc, 1700000000);
}

} // namespace
