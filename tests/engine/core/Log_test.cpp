#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// True when `line` starts with a stamp like "2026-05-01T09:30:00.250Z " (each 9 of the pattern a digit).
bool startsWithStamp(const std::string& line)
{
    constexpr std::string_view pattern = "9999-99-99T99:99:99.999Z ";
    if (line.size() < pattern.size())
        return false;
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] == '9' ? !std::isdigit(static_cast<unsigned char>(line[i])) : line[i] != pattern[i])
            return false;
    return true;
}

// The file's text with each line's leading time stamp taken off; a line without one fails the test
// (the blank line that sets off a report of lost lines has nothing to stamp).
std::string withoutStamps(const std::string& text)
{
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        bool stamped = startsWithStamp(line);
        EXPECT_TRUE(line.empty() || stamped) << "no time stamp: " << line;
        out += (stamped ? line.substr(25) : line) + "\n";
    }
    return out;
}

} // namespace

TEST(Log, LevelsFilterAndErrorsReachTheFile)
{
    auto dir = std::filesystem::temp_directory_path() / ("grove-log-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(Log::openFile(dir / "nested"));
    testsupport::LogCapture capture;
    Log::setLevel(LogLevel::Warning);
    Log::info("quiet ", 1);
    Log::error("loud ", 2, " errors");
    Log::warning("first line\nsecond line");
    Log::closeFile();
    EXPECT_EQ(capture.lines().size(), 2u);
    EXPECT_TRUE(capture.contains(LogLevel::Error, "loud 2 errors"));
    std::ifstream in(dir / "nested" / "grove.log");
    std::stringstream text;
    text << in.rdbuf();
    std::string lines = withoutStamps(text.str());
    EXPECT_EQ(lines, "[error] loud 2 errors\n[warning] first line\nsecond line\n");
    EXPECT_EQ(text.str().find("quiet"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(Log, ASinkMayLogFromInsideItself)
{
    int depth = 0;
    int id = Log::addSink([&](LogLevel, std::string_view) {
        if (depth++ == 0)
            Log::error("nested");
    });
    Log::error("outer");
    Log::removeSink(id);
    EXPECT_EQ(depth, 2);
}

// A full disk loses the lines written meanwhile, and only those: once there is room the log goes
// on, saying how many were lost.
TEST(Log, TheFileKeepsLoggingOnceAFullDiskHasRoomAgain)
{
    auto dir = std::filesystem::temp_directory_path() / ("grove-log-full-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(Log::openFile(dir));
    Log::error("before");
    {
        testsupport::FileSizeLimit fullDisk(std::filesystem::file_size(dir / "grove.log"));
        Log::error("lost one");
        Log::error("lost two");
    }
    Log::error("after");
    Log::closeFile();
    std::ifstream in(dir / "grove.log");
    std::stringstream text;
    text << in.rdbuf();
    std::string lines = withoutStamps(text.str());
    EXPECT_NE(lines.find("[error] before\n"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("lost one"), std::string::npos) << lines;
    EXPECT_NE(lines.find("2 log lines before this one could not be written\n[error] after\n"), std::string::npos)
        << lines;
    std::filesystem::remove_all(dir);
}

// Only an ordinary file of the log's own is written: a link planted under its name is refused (its
// target is never written), and so is a FIFO, which would block the opening forever.
TEST(Log, ALinkOrAFifoUnderTheLogsNameIsRefused)
{
    auto dir = std::filesystem::temp_directory_path() / ("grove-log-planted-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto target = dir / "target";
    std::ofstream(target) << "keep";
    std::filesystem::create_symlink(target, dir / "grove.log");
    EXPECT_FALSE(Log::openFile(dir));
    Log::error("not written through the link");
    std::ifstream kept(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");

    std::filesystem::remove(dir / "grove.log");
    ASSERT_EQ(::mkfifo((dir / "grove.log").c_str(), 0644), 0);
    EXPECT_FALSE(Log::openFile(dir));
    Log::closeFile();
    std::filesystem::remove_all(dir);
}

// A long run keeps the newest lines in at most two files of the limit's size.
TEST(Log, TheLogKeepsItsNewestLinesUnderItsLimit)
{
    auto dir = std::filesystem::temp_directory_path() / ("grove-log-rotate-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(Log::openFile(dir));
    Log::setLevel(LogLevel::Info);
    const std::string filler(1000, 'x');
    const int lines = int(3 * Log::kMaxFileBytes / filler.size());
    for (int i = 0; i < lines; ++i)
        Log::info("line ", i, " ", filler);
    Log::closeFile();
    const auto log = dir / "grove.log";
    const auto previous = dir / "grove.log.1";
    ASSERT_TRUE(std::filesystem::exists(previous));
    EXPECT_LT(std::filesystem::file_size(log), Log::kMaxFileBytes);
    EXPECT_LT(std::filesystem::file_size(previous), Log::kMaxFileBytes + 2 * filler.size());
    std::ifstream in(log);
    std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(text.find("line " + std::to_string(lines - 1) + " "), std::string::npos) << "the newest line is kept";

    // A log already past its limit at start is set aside before anything is added.
    std::ofstream(log, std::ios::app) << std::string(Log::kMaxFileBytes, 'y');
    ASSERT_TRUE(Log::openFile(dir));
    Log::closeFile();
    EXPECT_LT(std::filesystem::file_size(log), 100u);
    std::filesystem::remove_all(dir);
}
