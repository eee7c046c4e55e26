/*
 * Splits the lookup in two: current() takes a snapshot of three environment variables and the text
 * of user-dirs.dirs, and documentsFolder() picks a folder from that snapshot alone, without
 * reading the process environment or the disk. A candidate must pass absolute() before it is used,
 * so unset, empty and relative values fall through to the next source.
 */
#include "engine/os/DocumentsFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

namespace engine {

namespace {

std::optional<std::string> variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

bool absolute(const std::optional<std::string>& value)
{
    return value && !value->empty() && (*value)[0] == '/';
}

// The XDG_DOCUMENTS_DIR="…" line: "$HOME/…" or an absolute path, as xdg-user-dirs writes it.
std::optional<std::string> fromUserDirs(const std::string& text, const std::optional<std::string>& home)
{
    std::istringstream lines(text);
    std::string line;
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=\"";
    while (std::getline(lines, line)) {
        // A line that ends at the key's own quote is skipped here; otherwise the length computed
        // below would wrap around.
        if (!line.starts_with(kKey) || line.size() < kKey.size() + 1 || line.back() != '"')
            continue;
        std::string value = line.substr(kKey.size(), line.size() - kKey.size() - 1);
        if (value.starts_with("$HOME")) {
            if (!absolute(home))
                return std::nullopt;
            // Drops the five characters of $HOME: with home /home/ana, "$HOME/Docs" becomes
            // /home/ana/Docs.
            value = *home + value.substr(5);
        }
        // A relative value does not end the search; a later line may still match.
        if (absolute(value))
            return value;
    }
    return std::nullopt;
}

} // namespace

DocumentsEnvironment DocumentsEnvironment::current()
{
    DocumentsEnvironment env{variable("XDG_DOCUMENTS_DIR"), variable("XDG_CONFIG_HOME"), variable("HOME")};
    std::filesystem::path config = absolute(env.xdgConfigHome) ? std::filesystem::path(*env.xdgConfigHome)
                                   : absolute(env.home)        ? std::filesystem::path(*env.home) / ".config"
                                                               : std::filesystem::path();
    if (!config.empty()) {
        // Checked before opening: opening a FIFO to read waits for a writer, forever.
        std::error_code ec;
        std::ifstream in;
        // With ec, a missing or unreachable file gives false instead of an exception, and userDirs
        // stays unset.
        if (std::filesystem::is_regular_file(config / "user-dirs.dirs", ec))
            in.open(config / "user-dirs.dirs");
        if (in.is_open()) {
            std::ostringstream text;
            text << in.rdbuf();
            env.userDirs = text.str();
        }
    }
    return env;
}

std::filesystem::path documentsFolder(const DocumentsEnvironment& env)
{
    if (absolute(env.xdgDocumentsDir))
        return *env.xdgDocumentsDir;
    if (env.userDirs)
        if (std::optional<std::string> named = fromUserDirs(*env.userDirs, env.home))
            return *named;
    if (absolute(env.home))
        return std::filesystem::path(*env.home) / "Documents";
    return {};
}

} // namespace engine
