// One focus session as the session log keeps it.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/WallClock.h"

/// How a session ended.
enum class FocusEnding {
    Completed,
    Reset,
    Quit,
    /// The process died during the session (a crash, kill -9, a flat battery): recorded at the
    /// next start with the seconds it had paid.
    Interrupted,
};

/// The word a session log line uses for `ending`.
std::string_view FocusEndingName(FocusEnding ending);

struct FocusSession {
    /// The moments a session can start or end at, in UTC seconds: 0000-01-01T00:00:00Z to
    /// 9999-12-31T23:59:59Z. A clock outside them is held to them, so what is written reads back.
    static constexpr std::int64_t kEarliest = -62167219200;
    static constexpr std::int64_t kLatest = 253402300799;

    /// UTC seconds when the session began and ended.
    std::int64_t start = 0;
    std::int64_t end = 0;
    /// Local offset east of UTC in seconds when it began; its days are counted in this local time.
    std::int32_t offset = 0;
    /// Planned length in seconds.
    std::int32_t planned = 0;
    /// Seconds actually focused.
    std::int32_t focused = 0;
    /// Times it was paused.
    std::int32_t pauses = 0;
    FocusEnding ending = FocusEnding::Completed;
    /// Focus earned during it.
    std::int64_t earned = 0;
    /// The id of the cultivation scene shown then.
    std::int32_t scene = 0;

    /// The start as a moment in its own local time.
    engine::WallTime startTime() const { return {start, offset}; }
    /// The end, in the local time of the start.
    engine::WallTime endTime() const { return {end, offset}; }
    /// The local day (since 1970-01-01) it counts on: the day it started.
    std::int64_t day() const { return engine::dayOfLocalSeconds(start + offset); }

    bool operator==(const FocusSession&) const = default;
};
