// Plain data objects that the object pool can recycle.
#pragma once

class IPoolObject {
public:
    virtual ~IPoolObject() = default;
    /// Clears the object's state before it is stored in a pool.
    virtual void ResetInfo() = 0;
};
