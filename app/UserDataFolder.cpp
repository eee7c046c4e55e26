/*
 * Gathers up to three base folders and picks the first usable one in a fixed order. `current()`
 * does the reading of environment and account, while chooseUserDataFolder works only on the values
 * it is passed. The chosen folder is neither created nor checked for existence.
 */
#include "app/UserDataFolder.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "engine/core/Quoted.h"

namespace {

std::optional<std::string> variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::optional<std::string> accountHomeFolder()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it has no limit to give, hence the fallback size. The entry's
    // strings live in this buffer, so the folder is copied before returning.
    std::string buffer(size > 0 ? std::size_t(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return std::nullopt;
    return std::string(found->pw_dir);
}

} // namespace

UserDataEnvironment UserDataEnvironment::current()
{
    return {.xdgDataHome = variable("XDG_DATA_HOME"), .home = variable("HOME"), .accountHome = accountHomeFolder()};
}

UserDataChoice chooseUserDataFolder(const UserDataEnvironment& env)
{
    UserDataChoice choice;
    struct Candidate {
        const std::optional<std::string>& value;
        const char* source;
        const char* below;
    };
    const Candidate candidates[] = {
        {env.xdgDataHome, "XDG_DATA_HOME", "grove"},
        {env.home, "HOME", ".local/share/grove"},
        {env.accountHome, "the account's home folder", ".local/share/grove"},
    };
    for (const Candidate& c : candidates) {
        // An empty variable counts as unset.
        if (!c.value || c.value->empty())
            continue;
        std::filesystem::path base(*c.value);
        if (!base.is_absolute()) {
            // Noted even if a later candidate succeeds: XDG_DATA_HOME=data with HOME=/home/u
            // yields /home/u/.local/share/grove plus one ignored line.
            choice.ignored.push_back(std::string(c.source) + " is " + engine::inQuotes(*c.value) +
                                     ", not an absolute path; ignored");
            continue;
        }
        choice.folder = base / c.below;
        choice.source = c.source;
        return choice;
    }
    choice.error = "cannot tell where to keep the saves: neither XDG_DATA_HOME nor HOME names an absolute folder "
                   "and the account has no home folder; start grove with --user-data DIR";
    return choice;
}
