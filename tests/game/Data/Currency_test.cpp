#include "game/Data/Currency.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(CurrencyTest, SumsAndDifferencesStopAtTheLimitsOfTheirType)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    struct Case {
        int64_t amount, change, sum, difference;
    };
    const Case cases[] = {
        {10000, 60, 10060, 9940}, {kMax - 10, 60, kMax, kMax - 70},
        {kMax, kMax, kMax, 0},    {kMin + 10, -60, kMin, kMin + 70},
        {0, kMin, kMin, kMax},    {-1, kMin, kMin, kMax},
        {5, -5, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.amount) + " and " + std::to_string(c.change));
        EXPECT_EQ(Currency::Add(c.amount, c.change), c.sum);
        EXPECT_EQ(Currency::Subtract(c.amount, c.change), c.difference);
    }
    // The 32-bit currencies saturate at their own limits.
    EXPECT_EQ(Currency::Add<int32_t>(2147483647 - 1, 1500), 2147483647);
    EXPECT_EQ(Currency::Subtract<int32_t>(-2147483647, 500), -2147483647 - 1);
    // Products stop at the limit on their sign's side.
    EXPECT_EQ(Currency::Multiply<int32_t>(2147483646, 3), 2147483647);
    EXPECT_EQ(Currency::Multiply<int32_t>(-2147483646, 3), -2147483647 - 1);
    EXPECT_EQ(Currency::Multiply<int32_t>(-2, -2147483647), 2147483647);
    EXPECT_EQ(Currency::Multiply<int32_t>(46341, 46340), 2147441940);
}

} // namespace
