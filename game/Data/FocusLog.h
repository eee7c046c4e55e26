// The session log FocusLog.jsonl: one JSON object a line, appended and flushed as each session ends.
// Reading it keeps every good line; a torn last line (a power cut during an append) is dropped, and
// lines that do not parse are moved to FocusLog.corrupt-<time>.jsonl, never lost.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/Data/FocusSession.h"

namespace FocusLog {

inline constexpr const char* kFileName = "FocusLog.jsonl";

/// `session` as one line of the log, with its newline.
std::string FormatLine(const FocusSession& session);
/// The session on `line` (without its newline); nothing when it is not a session.
std::optional<FocusSession> ParseLine(std::string_view line);

struct ReadResult {
    std::vector<FocusSession> sessions;
    /// A last line without its newline was dropped.
    bool droppedTornLine = false;
    /// Lines that did not parse, and where they were kept (empty when none).
    int setAsideLines = 0;
    std::filesystem::path setAsidePath;
    /// Set when the file could not be read or mended; `sessions` then holds what could be read.
    std::string error;
};

/// Reads the log at `path` (a missing file is an empty log). A torn or bad line is taken out of the
/// file, so the next append starts on a line of its own; what was done is logged.
ReadResult Read(const std::filesystem::path& path);

/// Appends `session` to the log at `path` and flushes it; false (with `error`) when it could not.
bool Append(const std::filesystem::path& path, const FocusSession& session, std::string& error);

} // namespace FocusLog
