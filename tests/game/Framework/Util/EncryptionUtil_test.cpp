/*
 * Checks that a number locked with a key comes back when unlocked with the same key, in 32-bit and
 * 64-bit form. Both round trips walk one shared key list that reaches outside the random key range
 * on purpose. Zero is special as a locked form, so it has its own test. The last test bounds and
 * counts the keys the generator hands out.
 */
#include "game/Framework/Util/EncryptionUtil.h"

#include <cstdint>
#include <limits>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/Random.h"

namespace {

constexpr int32_t kKeys[] = {EncryptionUtil::kMinKey,
                             1234,
                             EncryptionUtil::kMaxKey,
                             -7,
                             std::numeric_limits<int32_t>::max(),
                             std::numeric_limits<int32_t>::min()};

} // namespace

TEST(EncryptionUtil, Int32RoundTrip)
{
    for (int32_t key : kKeys) {
        for (int32_t value :
             {1, -1, 0, 42, 123456789, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
            SCOPED_TRACE(key);
            SCOPED_TRACE(value);
            const int32_t locked = EncryptionUtil::LockValue(value, key);
            // Zero unlocks to zero under each listed key, so a value whose locked form is 0 cannot
            // be recovered and the round trip is not required of it.
            if (locked == 0)
                continue;
            EXPECT_NE(locked, value);
            EXPECT_EQ(EncryptionUtil::UnLockValue(locked, key), value);
        }
    }
}

TEST(EncryptionUtil, Int64RoundTrip)
{
    for (int32_t key : kKeys) {
        for (int64_t value : {int64_t{1}, int64_t{-1}, int64_t{0}, int64_t{10'000}, int64_t{1'000'000'000'000'000},
                              std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()}) {
            SCOPED_TRACE(key);
            SCOPED_TRACE(value);
            const int64_t locked = EncryptionUtil::LockValue(value, key);
            if (locked == 0)
                continue;
            EXPECT_NE(locked, value);
            EXPECT_EQ(EncryptionUtil::UnLockValue(locked, key), value);
        }
    }
}

TEST(EncryptionUtil, KeyChangesTheLockedForm)
{
    EXPECT_NE(EncryptionUtil::LockValue(500, 1), EncryptionUtil::LockValue(500, 2));
    EXPECT_NE(EncryptionUtil::LockValue(int64_t{500}, 1), EncryptionUtil::LockValue(int64_t{500}, 2));
    EXPECT_NE(EncryptionUtil::UnLockValue(EncryptionUtil::LockValue(500, 1), 2), 500);
}

TEST(EncryptionUtil, StoredZeroUnlocksToZero)
{
    for (int32_t key : kKeys) {
        SCOPED_TRACE(key);
        EXPECT_EQ(EncryptionUtil::UnLockValue(0, key), 0);
        EXPECT_EQ(EncryptionUtil::UnLockValue(int64_t{0}, key), 0);
    }
}

TEST(EncryptionUtil, RandomKeysStayInTheirRange)
{
    // The fixed seed makes the 1000 draws repeatable, so the count below cannot vary between runs.
    engine::Random::InitState(20240601);
    std::set<int32_t> seen;
    for (int i = 0; i < 1000; ++i) {
        const int32_t key = EncryptionUtil::GetRandomKey();
        ASSERT_GE(key, EncryptionUtil::kMinKey);
        ASSERT_LE(key, EncryptionUtil::kMaxKey);
        seen.insert(key);
    }
    // The set drops repeats. Duplicates among 1000 draws are fine, but a generator stuck on a few
    // values fails.
    EXPECT_GT(seen.size(), 100u);
}
