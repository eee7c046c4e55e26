// The calendar clock: the moment now as UTC seconds with the local UTC offset then in force. It reads
// the system clock unless a start moment was set (virtual-time runs and tests), in which case it runs
// from that moment at the pace of the world's real time, with the given offset throughout.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A moment: seconds since 1970-01-01 00:00 UTC, and the local offset east of UTC in seconds.
struct WallTime {
    std::int64_t utc = 0;
    std::int32_t offset = 0;

    /// Seconds since 1970-01-01 00:00 of the local calendar.
    std::int64_t local() const { return utc + offset; }
};

/// A day of the proleptic Gregorian calendar.
struct CivilDate {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
};

/// Days since 1970-01-01 of `date`.
std::int64_t daysFromCivil(CivilDate date);
/// The date `days` days after 1970-01-01.
CivilDate civilFromDays(std::int64_t days);
/// Days in `month` of `year`.
int daysInMonth(int year, int month);
/// The day since 1970-01-01 that `localSeconds` falls on (rounds towards the past).
std::int64_t dayOfLocalSeconds(std::int64_t localSeconds);

class WallClock {
public:
    /// The moment now.
    static WallTime now();
    /// From now on the clock reads `start` at the world's real time 0 and advances with it.
    static void startAt(WallTime start);
    /// Back to the system clock.
    static void useSystemClock();
};

/// Parses "YYYY-MM-DDTHH:MM:SS" followed by "Z" or "+HH:MM" / "-HH:MM"; nothing on any other text.
std::optional<WallTime> parseIso8601(std::string_view text);
/// `moment` in its own local time: "YYYY-MM-DDTHH:MM:SS+HH:MM" (or "Z" at offset 0).
std::string formatIso8601(WallTime moment);

} // namespace engine
