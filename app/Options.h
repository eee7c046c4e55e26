// The grove command line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

struct Options {
    bool headless = false;
    bool virtualTime = false;
    std::optional<long long> frames;
    std::filesystem::path appData;
    std::filesystem::path userData;
    std::string scene;
    std::filesystem::path script;
    std::filesystem::path screenshot;
    std::optional<unsigned> seed;
    std::optional<int> targetFps;
};

/// Parses argv; on a bad command line returns nothing and sets `error` (the usage text on --help).
std::optional<Options> parseOptions(int argc, char** argv, std::string& error, bool& helpShown);
