// The grove command line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/UserDataFolder.h"
#include "engine/core/WallClock.h"

struct Options {
    bool headless = false;
    bool virtualTime = false;
    std::optional<long long> frames;
    /// Folders and files are absolute once parsed: the working folder may change or vanish later.
    std::filesystem::path appData;
    std::filesystem::path userData;
    /// What named `userData` ("--user-data", "XDG_DATA_HOME", …), for the start-up log.
    std::string userDataSource;
    /// Environment values that were set but ignored, for the start-up log.
    std::vector<std::string> ignoredEnvironment;
    std::string scene;
    std::filesystem::path script;
    std::filesystem::path screenshot;
    std::optional<std::uint32_t> seed;
    std::optional<int> targetFps;
    /// Samples per pixel asked for (--multisample); unset: the window's default.
    std::optional<int> multisample;
    /// The calendar moment a virtual-time run starts at (--wall-clock).
    std::optional<engine::WallTime> wallClock;
    /// The window's size in window coordinates (--window-size); headless, the picture's size.
    int windowWidth = 540;
    int windowHeight = 960;
};

/// Parses argv; on a bad command line returns nothing and sets `error` to one line ending in the help
/// hint. On --help or --version it returns nothing too, sets `answered` and puts the text to print in
/// `error`. `env` picks the save folder when no --user-data is given.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error, bool& answered,
                                    const UserDataEnvironment& env = UserDataEnvironment::current());
