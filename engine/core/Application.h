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

    /// On the virtual clock, asynchronous work (file reads on worker threads) is awaited at the frame
    /// that would deliver it, so runs are repeatable; on the real clock it arrives when it is ready.
    static void setVirtualTime(bool virtualTime);
    static bool virtualTime();

    /// Ends the frame loop after the current frame with `exitCode`.
    static void Quit(int exitCode = 0);
    static bool quitRequested();
    static int exitCode();
};

} // namespace engine
