// The user's documents folder, by the XDG user-directory rules: $XDG_DOCUMENTS_DIR, else the
// XDG_DOCUMENTS_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs (~/.config when unset), else
// $HOME/Documents. Relative values are ignored, so nothing lands in the working folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct DocumentsEnvironment {
    std::optional<std::string> xdgDocumentsDir = std::nullopt;
    std::optional<std::string> xdgConfigHome = std::nullopt;
    std::optional<std::string> home = std::nullopt;
    /// The text of user-dirs.dirs, when there is one.
    std::optional<std::string> userDirs = std::nullopt;

    /// The running process's environment and its user-dirs.dirs.
    static DocumentsEnvironment current();
};

/// The folder, or an empty path when none can be told (no usable value at all).
std::filesystem::path documentsFolder(const DocumentsEnvironment& env);

} // namespace engine
