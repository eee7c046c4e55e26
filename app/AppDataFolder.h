// Where the read-only application data is when no --app-data is given: the build's `data` folder
// beside the program, else the installed folder at the same place relative to the program as in the
// install layout (`games/grove` and `share/games/grove`), so a relocated prefix works too.
#pragma once

#include <filesystem>

/// The data folder for the program at `program` (absolute). Returns the installed place when neither
/// exists, so the error that follows names where the data should be.
std::filesystem::path appDataBeside(const std::filesystem::path& program);
