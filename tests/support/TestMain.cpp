#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Keep test output readable: expected errors are checked through log sinks.
    engine::Log::setLevel(engine::LogLevel::Warning);
    return RUN_ALL_TESTS();
}
