// Process-wide application facts: the data folders, and a request to quit.
#pragma once

#include <filesystem>

namespace engine {

class Application {
public:
    static void setDataPaths(std::filesystem::path appData, std::filesystem::path userData);
    /// The read-only application data folder (tables, scenes, packages).
    static const std::filesystem::path& dataPath();
    /// The writable per-user data folder (saves, the log).
    static const std::filesystem::path& persistentDataPath();

    /// Ends the frame loop after the current frame with `exitCode`.
    static void Quit(int exitCode = 0);
    static bool quitRequested();
    static int exitCode();
};

} // namespace engine
