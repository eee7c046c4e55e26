/*
 * Converts between calendar dates, ISO 8601 text and seconds since 1970, and supplies the current
 * moment. Parsing turns local date and time into seconds and subtracts the offset to get UTC;
 * formatting adds the offset back and splits the result into day and time of day. While g_start
 * holds a moment, the clock runs from it on the engine's real time; otherwise it asks the system.
 */
#include "engine/core/WallClock.h"

#include <charconv>
#include <cstdio>
#include <ctime>

#include "engine/core/Time.h"

namespace engine {

namespace {

std::optional<WallTime> g_start;

// Floor division: days before 1970 round towards the past.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    // Division truncates towards zero, so -1 / 86400 gives 0; the signs differ and a remainder is
    // left, so the result drops to -1, the day before 1970-01-01.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool readNumber(std::string_view text, std::size_t at, std::size_t digits, int& out)
{
    // The bounds test must precede the digit loop, which indexes text directly; out is untouched
    // on failure.
    if (at + digits > text.size())
        return false;
    for (std::size_t i = at; i < at + digits; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    std::from_chars(text.data() + at, text.data() + at + digits, out);
    return true;
}

} // namespace

std::int64_t daysFromCivil(CivilDate date)
{
    // Days from civil, counting years from March so the leap day ends each cycle year.
    std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    std::int64_t era = floorDiv(y, 400);
    std::int64_t yoe = y - era * 400;
    // March becomes month 0 and February month 11. For 1970-01-01, y is 1969, era 4, yoe 369, mp
    // 10 and doy 306, so doe is 135080 and the sum 584388 + 135080 - 719468 is 0.
    std::int64_t mp = (date.month + 9) % 12;
    std::int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate civilFromDays(std::int64_t days)
{
    days += 719468;
    std::int64_t era = floorDiv(days, 146097);
    std::int64_t doe = days - era * 146097;
    // Takes out the leap days before dividing by 365. Day 0 gives doe 135080 and yoe 134991 / 365
    // = 369; doy is then 306 and mp 10, which leads back to 1 January 1970.
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    int day = int(doy - (153 * mp + 2) / 5 + 1);
    int month = int(mp < 10 ? mp + 3 : mp - 9);
    return CivilDate{int(yoe + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

int daysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[(month - 1) % 12];
}

std::int64_t dayOfLocalSeconds(std::int64_t localSeconds)
{
    return floorDiv(localSeconds, 86400);
}

WallTime WallClock::now()
{
    // Whole seconds only: the fraction of the real time is cut off.
    if (g_start)
        return WallTime{g_start->utc + std::int64_t(Time::realtimeSinceStartup()), g_start->offset};
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return WallTime{std::int64_t(t), std::int32_t(local.tm_gmtoff)};
}

void WallClock::startAt(WallTime start)
{
    g_start = start;
}

void WallClock::useSystemClock()
{
    g_start.reset();
}

std::optional<WallTime> parseIso8601(std::string_view text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (text.size() < 20 || !readNumber(text, 0, 4, year) || text[4] != '-' || !readNumber(text, 5, 2, month) ||
        text[7] != '-' || !readNumber(text, 8, 2, day) || text[10] != 'T' || !readNumber(text, 11, 2, hour) ||
        text[13] != ':' || !readNumber(text, 14, 2, minute) || text[16] != ':' || !readNumber(text, 17, 2, second))
        return std::nullopt;
    // The month range is tested before daysInMonth, which indexes its table by month.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    int offset = 0;
    std::string_view zone = text.substr(19);
    if (zone != "Z") {
        int oh = 0, om = 0;
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || !readNumber(zone, 1, 2, oh) || zone[3] != ':' ||
            !readNumber(zone, 4, 2, om) || oh > 14 || om > 59)
            return std::nullopt;
        offset = (oh * 3600 + om * 60) * (zone[0] == '-' ? -1 : 1);
    }
    std::int64_t local = daysFromCivil({year, month, day}) * 86400 + hour * 3600 + minute * 60 + second;
    // 12:00:00+02:00 is 10:00:00 UTC, hence the subtraction.
    return WallTime{local - offset, offset};
}

std::string formatIso8601(WallTime moment)
{
    std::int64_t local = moment.local();
    std::int64_t day = dayOfLocalSeconds(local);
    // Since day was rounded down, this stays within 0..86399 even before 1970: local -1 is day -1,
    // second 86399, or 23:59:59.
    std::int64_t inDay = local - day * 86400;
    CivilDate date = civilFromDays(day);
    char text[40];
    int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", date.year, date.month, date.day,
                          int(inDay / 3600), int(inDay / 60 % 60), int(inDay % 60));
    std::string out(text, std::size_t(n));
    if (moment.offset == 0)
        return out + "Z";
    // The sign is printed on its own, so hours and minutes come from the absolute value: -19800
    // gives 19800, then "-05:30".
    int off = moment.offset < 0 ? -moment.offset : moment.offset;
    std::snprintf(text, sizeof text, "%c%02d:%02d", moment.offset < 0 ? '-' : '+', off / 3600, off / 60 % 60);
    return out + text;
}

} // namespace engine
