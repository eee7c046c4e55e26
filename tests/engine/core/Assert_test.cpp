#include <gtest/gtest.h>

#include "engine/core/Assert.h"
#include "engine/core/Delegate.h"

namespace {

int calls = 0;
void count()
{
    ++calls;
}

TEST(AssertDeathTest, HeldCheckLetsTheCallerGoOn)
{
    calls = 0;
    GROVE_ASSERT(calls == 0, "no call yet");
    engine::Delegate<> bound(&count);
    bound();
    EXPECT_EQ(calls, 1);
}

// The checks stay on in the optimised builds the suite runs, and the message names the check, the
// caller's mistake and the place.
TEST(AssertDeathTest, BrokenCheckStopsNamingTheConditionTheReasonAndThePlace)
{
    EXPECT_DEATH(GROVE_ASSERT(calls < 0, "calls cannot be negative"),
                 "Assert_test\\.cpp:[0-9]+: check failed: calls < 0 \\(calls cannot be negative\\)");
    EXPECT_DEATH(engine::Delegate<>()(), "calling an empty delegate");
}

} // namespace
