#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/TestRunner.h"

namespace {

// CTest runs each case in its own process; run as one process (a layer's runner by hand), the world
// and the layer's process-wide state are reset after every case so the next one starts as in a
// fresh process.
class FreshStatePerCase : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        engine::World::reset();
        testsupport::resetAfterCase();
    }
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Keep test output readable: expected errors are checked through log sinks.
    engine::Log::setLevel(engine::LogLevel::Warning);
    // As the program does at start-up: the frame's systems the layer has, in their order, for every case.
    testsupport::startFrameSystems();
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStatePerCase);
    return RUN_ALL_TESTS();
}
