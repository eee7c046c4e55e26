// Plain-object pools: idle objects of one type in the order they were returned.
#pragma once

#include <memory>
#include <queue>

/// Untyped base, so pools of every type share one table.
class PoolObjectBase {
public:
    virtual ~PoolObjectBase() = default;
};

/// The idle objects of one type and name space, the longest stored first.
template <typename T> class PoolObject : public PoolObjectBase {
public:
    std::queue<std::unique_ptr<T>> poolObjs;
};
