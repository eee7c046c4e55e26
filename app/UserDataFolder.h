// Where the saves live when no --user-data is given: $XDG_DATA_HOME/grove, else
// $HOME/.local/share/grove, else the account's home folder from the user database. Relative values
// are ignored, as the XDG base-directory rules say, so the saves never follow the working folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct UserDataEnvironment {
    std::optional<std::string> xdgDataHome = std::nullopt;
    std::optional<std::string> home = std::nullopt;
    /// The home folder the user database names for this account, if any.
    std::optional<std::string> accountHome = std::nullopt;

    /// The running process's environment and account.
    static UserDataEnvironment current();
};

struct UserDataChoice {
    /// Empty when no folder can be told; `error` then says why.
    std::filesystem::path folder;
    /// What named the folder, for the start-up log ("XDG_DATA_HOME", "HOME", …).
    std::string source;
    /// Values that were set but ignored, one line each.
    std::vector<std::string> ignored;
    std::string error;
};

UserDataChoice chooseUserDataFolder(const UserDataEnvironment& env);
