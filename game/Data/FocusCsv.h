// The session history as a spreadsheet: UTF-8 with a byte-order mark (so spreadsheet programs read
// the Chinese headers), one row a session, times in each session's own local time as ISO 8601.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/WallClock.h"
#include "game/Data/FocusSession.h"

namespace FocusCsv {

/// The header row's cells, in column order.
const std::vector<std::string>& Header();
/// The caption of `ending` in the table.
std::string EndingCaption(FocusEnding ending);
/// The name shown for a session's scene id (the scene table's own), empty for an id it does not know.
using SceneName = std::function<std::string(int scene)>;
/// The whole table; the scene column names the scene, or gives its id where `sceneName` knows none.
std::string Format(const std::vector<FocusSession>& sessions, const SceneName& sceneName);
/// "grove-focus-history-YYYY-MM-DD.csv" for the local date of `now`.
std::string FileName(engine::WallTime now);
/// Writes the table to `folder` (made when missing) under FileName(now); the file's path, or an
/// empty path with `error`.
std::filesystem::path Export(const std::vector<FocusSession>& sessions, const SceneName& sceneName,
                             const std::filesystem::path& folder, engine::WallTime now, std::string& error);

} // namespace FocusCsv
