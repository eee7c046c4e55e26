#include "game/Framework/Util/EncryptionUtil.h"

#include "engine/core/Random.h"

namespace {

constexpr uint32_t kSalt = 0x5BD1E995u;
constexpr uint32_t kSpread = 0x9E3779B1u;

// Spreads the small key over all 32 bits; unsigned so the products and sums wrap, not overflow.
uint32_t maskOf(int32_t key)
{
    return (static_cast<uint32_t>(key) * kSpread) ^ kSalt;
}

// The 32-bit mask sign-extended, so the high half of a 64-bit value is flipped with it.
uint64_t wideMaskOf(int32_t key)
{
    return static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(maskOf(key))));
}

} // namespace

int32_t EncryptionUtil::GetRandomKey()
{
    return engine::Random::Range(kMinKey, kMaxKey + 1);
}

int32_t EncryptionUtil::LockValue(int32_t value, int32_t key)
{
    return static_cast<int32_t>((static_cast<uint32_t>(value) ^ maskOf(key)) + static_cast<uint32_t>(key));
}

int32_t EncryptionUtil::UnLockValue(int32_t value, int32_t key)
{
    if (value == 0)
        return 0;
    return static_cast<int32_t>((static_cast<uint32_t>(value) - static_cast<uint32_t>(key)) ^ maskOf(key));
}

int64_t EncryptionUtil::LockValue(int64_t value, int32_t key)
{
    const auto wideKey = static_cast<uint64_t>(static_cast<int64_t>(key));
    return static_cast<int64_t>((static_cast<uint64_t>(value) ^ wideMaskOf(key)) + wideKey);
}

int64_t EncryptionUtil::UnLockValue(int64_t value, int32_t key)
{
    if (value == 0)
        return 0;
    const auto wideKey = static_cast<uint64_t>(static_cast<int64_t>(key));
    return static_cast<int64_t>((static_cast<uint64_t>(value) - wideKey) ^ wideMaskOf(key));
}
