/*
 * Turns the command line into a complete `Options`, or into a text for the caller to print. One
 * pass over the arguments checks and stores each value as it is met. What depends on several flags
 * waits until the pass is over: the rule tying two flags together, then the default folders for
 * data and saves, then making paths absolute. The small parsers at the top only accept or refuse a
 * text; `parseOptions` words the message, except for the folder errors that come ready-made from
 * their helpers.
 */
#include "app/Options.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <string_view>

#include "app/AppDataFolder.h"
#include "engine/automation/ScriptCommand.h"
#include "engine/core/Quoted.h"

namespace {

// The README's flag table says the same, in the same words.
constexpr const char* kUsage =
    "usage: grove [options]\n"
    "  --headless          no window and no audio device\n"
    "  --virtual-time      every frame advances exactly one frame interval and nothing sleeps\n"
    "  --frames N          quit after N frames\n"
    "  --app-data DIR      the read-only application data (default: found beside the program)\n"
    "  --user-data DIR     saves and the log grove.log (default: $XDG_DATA_HOME/grove, else $HOME/.local/share/grove)\n"
    "  --scene NAME        open this scene instead of the login scene\n"
    "  --seed N            seed the shared random generator (0 to 4294967295)\n"
    "  --screenshot FILE   write a PNG of the last frame before quitting\n"
    "  --script FILE       run an automation script\n"
    "  --target-fps N      pace frames at N per second once the scene has loaded (for measurements)\n"
    "  --multisample N     samples per pixel for smooth edges (0 to 16; 0 turns it off; default 4 in the window on\n"
    "                      a GPU, none on a software rasteriser or headless)\n"
    "  --wall-clock TIME   with --virtual-time: the calendar starts at TIME\n"
    "  --window-size SIZE  the window's size, WIDTHxHEIGHT (default 540x960; headless, the picture's)\n"
    "  --help              print this list and quit\n"
    "  --version           print the version and quit\n"
    "\n"
    "automation script commands (--script FILE: one a line, '#' starts a comment; NAME is an object name or\n"
    "path, \"quoted\" when it holds spaces or slashes):\n";

// Starts with a space because it is appended straight to the end of a message.
constexpr const char* kHint = " (grove --help lists the options)";

// Both ends belong to the range: {0, 16} accepts 0 and 16. The ends are `long long` so that a
// frame count can go up to LLONG_MAX and a seed up to UINT32_MAX.
struct Range {
    long long min;
    long long max;
};

// A whole number within `range`, in decimal digits and nothing else.
bool parseWhole(std::string_view text, Range range, long long& out)
{
    // `from_chars` skips no spaces and takes no plus sign, so " 5" and "+5" fail. "12x" stops at
    // the x, short of the end, and is refused; a number too big for `long long` sets `ec`. `out`
    // may already hold a value that is out of range, so use it only after true.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc{} && end == text.data() + text.size() && out >= range.min &&
           out <= range.max;
}

// `path` made absolute against the working folder; false when that folder cannot be read (deleted).
bool makeAbsolute(std::filesystem::path& path, std::string_view flag, std::string& error)
{
    if (path.is_absolute())
        return true;
    // The overload with an error code reports an unreadable working folder here instead of
    // throwing.
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) {
        error = std::string(flag) + " " + engine::inQuotes(path.string()) +
                " is relative, and the working folder cannot be read (" + ec.message() + "); give an absolute path";
        return false;
    }
    // `path` changes only on success; after a failure it still holds what the user typed.
    path = absolute;
    return true;
}

// "WIDTHxHEIGHT", each side a whole number within `side`.
bool parseSize(std::string_view text, Range side, int& width, int& height)
{
    // Splits at the first x: "540x960" gives "540" and "960". In "540x960x2" the second part is
    // "960x2", which `parseWhole` refuses, as it does the empty side of "x960" or "540x".
    std::size_t x = text.find('x');
    long long w = 0, h = 0;
    if (x == std::string_view::npos || !parseWhole(text.substr(0, x), side, w) ||
        !parseWhole(text.substr(x + 1), side, h))
        return false;
    // Written only once both sides are good, so a bad height never leaves a new width behind. The
    // casts rely on `side` fitting an int.
    width = int(w);
    height = int(h);
    return true;
}

// True means a folder was named, not that it exists: `appDataBeside` returns the installed place
// even when nothing is there.
bool defaultAppData(const char* argv0, std::filesystem::path& out, std::string& error)
{
    std::error_code ec;
    // On Linux this link names the running binary whatever argv[0] says. Only when it cannot be
    // read is `argv0` used, resolved against the working folder, since `appDataBeside` needs an
    // absolute path.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        exe = argv0;
        if (!makeAbsolute(exe, "the program", error))
            return false;
    }
    out = appDataBeside(exe);
    return true;
}

} // namespace

// The first problem ends the parsing, so one message is reported at a time. `answered` is what
// tells a requested text from an error: main prints the first to stdout and exits with 0, the
// second to stderr and exits with 2.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error, bool& answered,
                                    const UserDataEnvironment& env)
{
    Options o;
    answered = false;
    // Starts at 1 because argv[0] is the program. A flag given twice keeps its later value.
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Steps `i` onto the value, so the loop's own increment then lands on the next flag: in
        // "--frames 10 --headless", `i` goes from 1 to 2 here and to 3 in the loop. The value is
        // taken as it stands, even when it begins with dashes. Call it once per flag.
        auto value = [&](std::string_view flag) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(flag) + " needs a value" + kHint;
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h" || arg == "--version") {
            answered = true;
            error = arg == "--version" ? std::string("grove ") + GROVE_VERSION : kUsage + engine::scriptCommandsHelp();
            // The text is printed with a line end of its own.
            if (error.ends_with('\n'))
                error.pop_back();
            return std::nullopt;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--virtual-time") {
            o.virtualTime = true;
        } else if (arg == "--frames" || arg == "--seed" || arg == "--target-fps" || arg == "--multisample") {
            const char* v = value(arg);
            if (!v)
                return std::nullopt;
            // The last arm is --target-fps, here and in the assignments below; a new numeric flag
            // needs its own arm in both. These limits are also what make the narrowing casts below
            // lossless.
            Range range = arg == "--frames"        ? Range{0, LLONG_MAX}
                          : arg == "--seed"        ? Range{0, UINT32_MAX}
                          : arg == "--multisample" ? Range{0, 16}
                                                   : Range{1, 1000};
            long long n = 0;
            if (!parseWhole(v, range, n)) {
                error = std::string(arg) + " expects a whole number from " + std::to_string(range.min) + " to " +
                        std::to_string(range.max) + ", got " + engine::inQuotes(v) + kHint;
                return std::nullopt;
            }
            if (arg == "--frames")
                o.frames = n;
            else if (arg == "--seed")
                o.seed = std::uint32_t(n);
            else if (arg == "--multisample")
                o.multisample = int(n);
            else
                o.targetFps = int(n);
        } else if (arg == "--wall-clock") {
            const char* v = value(arg);
            if (!v)
                return std::nullopt;
            o.wallClock = engine::parseIso8601(v);
            if (!o.wallClock) {
                error = "--wall-clock expects a moment like 2026-03-02T09:00:00+08:00 (or ...Z), got " +
                        engine::inQuotes(v) + kHint;
                return std::nullopt;
            }
        } else if (arg == "--window-size") {
            const char* v = value(arg);
            if (!v)
                return std::nullopt;
            constexpr Range kSide{64, 8192};
            if (!parseSize(v, kSide, o.windowWidth, o.windowHeight)) {
                error = "--window-size expects WIDTHxHEIGHT, each from " + std::to_string(kSide.min) + " to " +
                        std::to_string(kSide.max) + ", got " + engine::inQuotes(v) + kHint;
                return std::nullopt;
            }
        } else if (arg == "--app-data" || arg == "--user-data" || arg == "--scene" || arg == "--script" ||
                   arg == "--screenshot") {
            const char* v = value(arg);
            if (!v)
                return std::nullopt;
            // An empty value would silently mean "the default" or "the working folder".
            if (!*v) {
                error = std::string(arg) + " needs a value, got an empty one" + kHint;
                return std::nullopt;
            }
            // The final branch stands for --screenshot, so another flag added to the condition
            // above needs a branch before it.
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
            error = "unknown option " + engine::inQuotes(arg) + kHint;
            return std::nullopt;
        }
    }
    // On the real clock the calendar is the system's; a fixed start would drift from it.
    if (o.wallClock && !o.virtualTime) {
        // Tested after the loop so that the two flags may come in either order.
        error = std::string("--wall-clock needs --virtual-time") + kHint;
        return std::nullopt;
    }
    // The program's own place is looked up only when --app-data was not given.
    if (o.appData.empty() && !defaultAppData(argv[0], o.appData, error))
        return std::nullopt;
    // With --user-data the environment is not consulted, so nothing is listed as ignored.
    if (!o.userData.empty()) {
        o.userDataSource = "--user-data";
    } else {
        // An empty folder is the sign of failure, and the choice brings its own message.
        UserDataChoice choice = chooseUserDataFolder(env);
        if (choice.folder.empty()) {
            error = choice.error;
            return std::nullopt;
        }
        o.userData = choice.folder;
        o.userDataSource = choice.source;
        o.ignoredEnvironment = choice.ignored;
    }
    // Found defaults pass through here too; a path that is already absolute is left as it is.
    if (!makeAbsolute(o.appData, "--app-data", error) || !makeAbsolute(o.userData, "--user-data", error))
        return std::nullopt;
    // An empty script or screenshot means the flag was not given and has to stay empty, because
    // main tests for that. `scene` is a name, not a path, and is left alone.
    if (!o.script.empty() && !makeAbsolute(o.script, "--script", error))
        return std::nullopt;
    if (!o.screenshot.empty() && !makeAbsolute(o.screenshot, "--screenshot", error))
        return std::nullopt;
    return o;
}
