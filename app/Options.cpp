#include "Options.h"

#include <cstdlib>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "usage: grove [options]\n"
    "  --headless          no window and no audio device\n"
    "  --virtual-time      every frame advances one frame interval; nothing sleeps\n"
    "  --frames N          quit after N frames\n"
    "  --app-data DIR      the read-only application data (default: the built data beside grove)\n"
    "  --user-data DIR     the per-user save folder (default: $XDG_DATA_HOME/grove or ~/.local/share/grove)\n"
    "  --scene NAME        open this scene instead of the login scene\n"
    "  --script FILE       run an automation script\n"
    "  --screenshot FILE   write a PNG of the last frame before quitting\n"
    "  --seed N            seed the shared random generator\n"
    "  --target-fps N      pace frames at N per second once the scene has loaded (measurements)\n";

std::filesystem::path defaultUserData()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "grove";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/grove";
    return std::filesystem::current_path() / "grove-data";
}

std::filesystem::path defaultAppData(const char* argv0)
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        exe = std::filesystem::absolute(argv0);
    return exe.parent_path() / "data";
}

bool parseCount(std::string_view text, long long& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    std::string s(text);
    out = std::strtoll(s.c_str(), &end, 10);
    return end && *end == '\0' && out >= 0;
}

} // namespace

std::optional<Options> parseOptions(int argc, char** argv, std::string& error, bool& helpShown)
{
    Options o;
    helpShown = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](std::string_view flag) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(flag) + " needs a value\n" + kUsage;
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            helpShown = true;
            error = kUsage;
            return std::nullopt;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--virtual-time") {
            o.virtualTime = true;
        } else if (arg == "--frames" || arg == "--seed" || arg == "--target-fps") {
            const char* v = value(arg);
            long long n = 0;
            if (!v)
                return std::nullopt;
            if (!parseCount(v, n)) {
                error = std::string(arg) + " expects a whole number of 0 or more, got \"" + v + "\"";
                return std::nullopt;
            }
            if (arg == "--target-fps" && (n < 1 || n > 1000)) {
                error = "--target-fps expects a whole number from 1 to 1000, got \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            if (arg == "--frames")
                o.frames = n;
            else if (arg == "--seed")
                o.seed = unsigned(n);
            else
                o.targetFps = int(n);
        } else if (arg == "--app-data" || arg == "--user-data" || arg == "--scene" || arg == "--script" ||
                   arg == "--screenshot") {
            const char* v = value(arg);
            if (!v)
                return std::nullopt;
            if (arg == "--app-data")
                o.appData = v;
            else if (arg == "--user-data")
                o.userData = v;
            else if (arg == "--scene")
                o.scene = v;
            else if (arg == "--script")
                o.script = v;
            else
                o.screenshot = v;
        } else {
            error = "unknown option \"" + std::string(arg) + "\"\n" + kUsage;
            return std::nullopt;
        }
    }
    if (o.appData.empty())
        o.appData = defaultAppData(argv[0]);
    if (o.userData.empty())
        o.userData = defaultUserData();
    return o;
}
