/*
 * Tests the command line parser, the choice of the save folder and the search for the application
 * data. Most tests go through parse, which builds an argv and passes the environment in as a
 * value, so results do not depend on the variables of the machine running them. Tests that need
 * the "answered" flag of the help and version options call parseOptions directly. Error texts are
 * mostly compared whole, so rewording a message in the parser means changing it here too.
 */
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "app/AppDataFolder.h"
#include "app/Options.h"
#include "engine/automation/ScriptCommand.h"

namespace {

// The default environment for parse: a home folder alone is enough to settle the save folder, so
// tests about other options do not fail for want of one.
const UserDataEnvironment kHomeOnly{.home = "/home/ada"};

struct Parsed {
    std::optional<Options> options;
    std::string error;
};

// Runs the parser on the given arguments, adding the program name that occupies argv[0]. The error
// text is kept beside the result so that a failed expectation can print it.
Parsed parse(std::vector<std::string> args, const UserDataEnvironment& env = kHomeOnly)
{
    args.insert(args.begin(), "/opt/grove/grove");
    // The pointers lead into the strings of args, so args must not change between here and the end
    // of the parseOptions call.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    Parsed p;
    bool help = false;
    p.options = parseOptions(int(argv.size()), argv.data(), p.error, help, env);
    return p;
}

} // namespace

// Covers empty and absent values, numbers out of range or with trailing text, an option lacking
// the one it depends on, and unknown options. The 5000-byte option shows that long input is cut to
// 120 characters in the message, with its full size given.
TEST(Options, BadValuesAreOneClearLine)
{
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--user-data", ""}, "--user-data needs a value, got an empty one (grove --help lists the options)"},
        {{"--script", ""}, "--script needs a value, got an empty one (grove --help lists the options)"},
        {{"--scene", ""}, "--scene needs a value, got an empty one (grove --help lists the options)"},
        {{"--frames", "99999999999999999999"},
         "--frames expects a whole number from 0 to 9223372036854775807, got \"99999999999999999999\" (grove --help "
         "lists the options)"},
        {{"--frames", "-1"},
         "--frames expects a whole number from 0 to 9223372036854775807, got \"-1\" (grove --help lists the options)"},
        {{"--frames", "12x"},
         "--frames expects a whole number from 0 to 9223372036854775807, got \"12x\" (grove --help lists the options)"},
        {{"--seed", "99999999999"},
         "--seed expects a whole number from 0 to 4294967295, got \"99999999999\" (grove --help lists the options)"},
        {{"--target-fps", "0"},
         "--target-fps expects a whole number from 1 to 1000, got \"0\" (grove --help lists the options)"},
        {{"--multisample", "32"},
         "--multisample expects a whole number from 0 to 16, got \"32\" (grove --help lists the options)"},
        {{"--frames"}, "--frames needs a value (grove --help lists the options)"},
        {{"--frames", "abc"},
         "--frames expects a whole number from 0 to 9223372036854775807, got \"abc\" (grove --help lists the options)"},
        {{"--wall-clock", "2026-03-02T09:00:00+08:00"},
         "--wall-clock needs --virtual-time (grove --help lists the options)"},
        {{"--virtual-time", "--wall-clock", "2026-03-02"},
         "--wall-clock expects a moment like 2026-03-02T09:00:00+08:00 (or ...Z), got \"2026-03-02\" (grove --help "
         "lists the options)"},
        {{"--bogus"}, "unknown option \"--bogus\" (grove --help lists the options)"},
        {{std::string(5000, 'x')},
         "unknown option \"" + std::string(120, 'x') + "…\" (5000 bytes) (grove --help lists the options)"},
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.args);
        EXPECT_FALSE(p.options) << c.error;
        EXPECT_EQ(p.error, c.error);
        // Checked apart from the exact text, so that a message changed in both places still may
        // not grow a second line.
        EXPECT_EQ(p.error.find('\n'), std::string::npos) << "one line";
    }
}

// The counterpart of the rejected values: the highest frames, seed and frame rate and the lowest
// multisample are accepted, so the ranges include their ends.
TEST(Options, NumbersAtTheirLimitsAreKept)
{
    Parsed p = parse(
        {"--frames", "9223372036854775807", "--seed", "4294967295", "--target-fps", "1000", "--multisample", "0"});
    // The assertion ends the test here on failure; the lines below dereference the options and
    // need them present.
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_EQ(*p.options->frames, 9223372036854775807LL);
    EXPECT_EQ(*p.options->seed, 4294967295u);
    EXPECT_EQ(*p.options->targetFps, 1000);
    EXPECT_EQ(p.options->multisample, 0) << "turned off, not left unset";
}

TEST(Options, WindowSizeIsWidthByHeightAndDefaultsToAPortraitPhone)
{
    Parsed plain = parse({});
    ASSERT_TRUE(plain.options) << plain.error;
    EXPECT_EQ(plain.options->windowWidth, 540);
    EXPECT_EQ(plain.options->windowHeight, 960);
    Parsed wide = parse({"--window-size", "960x540"});
    ASSERT_TRUE(wide.options) << wide.error;
    EXPECT_EQ(wide.options->windowWidth, 960);
    EXPECT_EQ(wide.options->windowHeight, 540);
    // Each value breaks one rule: a missing separator, a missing height or width, a third number,
    // a width above 8192, a height below 64, a sign, and a capital X.
    for (std::string bad : {"720", "720x", "x960", "720x960x2", "10000x960", "720x63", "-720x960", "720X960"}) {
        Parsed p = parse({"--window-size", bad});
        EXPECT_FALSE(p.options) << bad;
        EXPECT_EQ(p.error, "--window-size expects WIDTHxHEIGHT, each from 64 to 8192, got \"" + bad +
                               "\" (grove --help lists the options)");
    }
}

TEST(Options, WallClockStartsAVirtualRunAtAMoment)
{
    Parsed p = parse({"--virtual-time", "--wall-clock", "2026-03-02T09:00:00+08:00"});
    ASSERT_TRUE(p.options) << p.error;
    ASSERT_TRUE(p.options->wallClock);
    // 09:00 at offset +08:00 is 01:00 UTC on the same day, which is 1772413200 seconds after the
    // Unix epoch. The offset is kept separately, as 28800 seconds.
    EXPECT_EQ(p.options->wallClock->utc, 1772413200);
    EXPECT_EQ(p.options->wallClock->offset, 8 * 3600);
}

// The order tried is XDG_DATA_HOME, then HOME, then the account's home folder. An empty variable
// counts as unset, while a relative one is skipped and reported as ignored: "x" and "y" together
// give two ignored entries and no folder.
TEST(Options, TheSaveFolderFollowsTheXdgRulesAndNeverTheWorkingFolder)
{
    struct Case {
        UserDataEnvironment env;
        std::string folder; // "" when no folder can be told
        std::string source;
        std::size_t ignored;
    };
    const Case cases[] = {
        {{.xdgDataHome = "/data", .home = "/home/ada", .accountHome = "/home/acct"}, "/data/grove", "XDG_DATA_HOME", 0},
        {{.xdgDataHome = "", .home = "/home/ada"}, "/home/ada/.local/share/grove", "HOME", 0},
        {{.xdgDataHome = "rel/data", .home = "/home/ada"}, "/home/ada/.local/share/grove", "HOME", 1},
        {{.home = "", .accountHome = "/home/acct"}, "/home/acct/.local/share/grove", "the account's home folder", 0},
        {{.accountHome = "/home/acct"}, "/home/acct/.local/share/grove", "the account's home folder", 0},
        {{.xdgDataHome = "x", .home = "y"}, "", "", 2},
        {{}, "", "", 0},
    };
    for (const Case& c : cases) {
        UserDataChoice choice = chooseUserDataFolder(c.env);
        EXPECT_EQ(choice.folder.string(), c.folder);
        EXPECT_EQ(choice.source, c.source);
        EXPECT_EQ(choice.ignored.size(), c.ignored);
        // The error is set exactly when no folder was found; ignored variables alone do not set
        // it.
        EXPECT_EQ(choice.error.empty(), !c.folder.empty());
    }
    // With an empty environment and no --user-data there is nowhere to save, so parsing fails even
    // without a single argument, and the message names the option that helps.
    Parsed none = parse({}, {});
    EXPECT_FALSE(none.options);
    EXPECT_NE(none.error.find("start grove with --user-data DIR"), std::string::npos) << none.error;

    // A skipped variable is not fatal when HOME can stand in; the reason travels with the options.
    Parsed relative = parse({}, {.xdgDataHome = "rel", .home = "/home/ada"});
    ASSERT_TRUE(relative.options);
    EXPECT_EQ(relative.options->userData, "/home/ada/.local/share/grove");
    EXPECT_EQ(relative.options->ignoredEnvironment,
              (std::vector<std::string>{"XDG_DATA_HOME is \"rel\", not an absolute path; ignored"}));
}

TEST(Options, RelativePathsAreMadeAbsoluteOnce)
{
    // HOME is set here as well, so the last check also shows that --user-data wins over the
    // environment.
    Parsed p = parse({"--user-data", "saves", "--script", "a.script"});
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_EQ(p.options->userData, std::filesystem::current_path() / "saves");
    EXPECT_EQ(p.options->script, std::filesystem::current_path() / "a.script");
    EXPECT_EQ(p.options->userDataSource, "--user-data");
}

TEST(Options, HelpAndVersionAreAnswersNotErrors)
{
    for (const char* flag : {"--help", "-h", "--version"}) {
        // Valid arguments come before the flag and an unknown option after it: parsing has to stop
        // at the flag for the answer to win.
        std::vector<std::string> args = {"--frames", "3", flag, "--nonsense"};
        std::vector<char*> argv = {const_cast<char*>("grove")};
        for (std::string& a : args)
            argv.push_back(a.data());
        std::string text;
        bool answered = false;
        // No options come back for an answer either, just as for an error; only the flag tells the
        // two apart, and the text holds the answer.
        EXPECT_FALSE(parseOptions(int(argv.size()), argv.data(), text, answered, kHomeOnly));
        EXPECT_TRUE(answered) << flag << " is answered before the unknown option after it";
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(text.rfind(std::string(flag) == "--version" ? "grove 0." : "usage: grove [options]\n", 0), 0u)
            << text;
    }
}

TEST(Options, TheDataIsFoundBesideTheBuiltOrTheInstalledProgram)
{
    // The process id keeps test runs going on at the same time out of each other's folders.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("grove-layout-" + std::to_string(::getpid()));
    // Only folders are created, not the programs: the lookup works from the program's path and the
    // data folders that exist. "empty" gets no data folder at all, which forces the fallback.
    for (const char* folder : {"build/data", "opt/games", "opt/share/games/grove", "empty/games"})
        std::filesystem::create_directories(root / folder);
    struct Case {
        const char* program;
        const char* data;
    };
    const Case cases[] = {
        {"build/grove", "build/data"},
        {"opt/games/grove", "opt/share/games/grove"},
        // Nothing there: the installed place, so the error names where the data should be.
        {"empty/games/grove", "empty/share/games/grove"},
    };
    // A failed expectation does not end the test, so the temporary tree below is still removed.
    for (const Case& c : cases)
        EXPECT_EQ(appDataBeside(root / c.program), root / c.data) << c.program;
    std::filesystem::remove_all(root);
}

// Compares the end of the help text with the script runner's own list, so a command added there
// has to show up in the help without a second list to maintain.
TEST(Options, HelpListsTheScriptCommandsFromTheRunnersTable)
{
    std::vector<std::string> args = {"/opt/grove/grove", "--help"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    std::string text;
    bool answered = false;
    EXPECT_FALSE(parseOptions(int(argv.size()), argv.data(), text, answered, kHomeOnly));
    EXPECT_TRUE(answered);
    // The list's last character is left out of the comparison; the help text has to end with
    // everything before it.
    std::string commands = engine::scriptCommandsHelp();
    commands.pop_back();
    EXPECT_TRUE(text.ends_with(commands)) << text;
    EXPECT_NE(text.find("  --script FILE"), std::string::npos);
}
