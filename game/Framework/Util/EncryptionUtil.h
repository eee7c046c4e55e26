// Keyed, reversible scrambling of integers kept in memory, so a plain value search cannot find
// them. A locked form of 0 reads back as 0: a stored 0 is taken as never locked.
#pragma once

#include <cstdint>

class EncryptionUtil {
public:
    /// The range, both ends included, that GetRandomKey draws from.
    static constexpr int32_t kMinKey = 1;
    static constexpr int32_t kMaxKey = 9999;

    /// A fresh key, drawn uniformly from [kMinKey, kMaxKey] by the shared generator.
    static int32_t GetRandomKey();

    /// `value` scrambled with `key`; UnLockValue with the same key gives it back.
    static int32_t LockValue(int32_t value, int32_t key);
    /// The value that LockValue scrambled with `key`, or 0 for 0.
    static int32_t UnLockValue(int32_t value, int32_t key);
    /// 64-bit form of LockValue.
    static int64_t LockValue(int64_t value, int32_t key);
    /// 64-bit form of UnLockValue.
    static int64_t UnLockValue(int64_t value, int32_t key);
};
