#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"

using namespace engine;

TEST(Log, LevelsFilterAndErrorsReachTheFile)
{
    auto dir = std::filesystem::temp_directory_path() / ("grove-log-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(Log::openFile(dir / "nested"));
    testsupport::LogCapture capture;
    Log::setLevel(LogLevel::Warning);
    Log::info("quiet ", 1);
    Log::error("loud ", 2, " errors");
    Log::closeFile();
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains(LogLevel::Error, "loud 2 errors"));
    std::ifstream in(dir / "nested" / "grove.log");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("[error] loud 2 errors"), std::string::npos);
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
    EXPECT_NE(text.str().find("[error] before\n"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("lost one"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("2 log lines before this one could not be written\n[error] after\n"), std::string::npos)
        << text.str();
    std::filesystem::remove_all(dir);
}
