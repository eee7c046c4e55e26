#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/FrameSystems.h"
#include "game/Framework/Singleton/ManagerReset.h"

namespace {

// CTest runs each case in its own process; run as one process (plain `grove_tests`), the game's
// process-wide managers are reset after every case so the next one starts as in a fresh process.
class FreshManagersPerCase : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        engine::World::reset();
        ManagerReset::ResetManagers();
    }
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Keep test output readable: expected errors are checked through log sinks.
    engine::Log::setLevel(engine::LogLevel::Warning);
    // As the program does at start-up: the frame's systems, in their order, for every case.
    engine::FrameSystems::start();
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshManagersPerCase);
    return RUN_ALL_TESTS();
}
