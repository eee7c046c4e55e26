// Base of the plain (non-scene) managers: one lazily created instance per manager type, alive
// until the process ends.
//
// ManagerReset::ResetManagers() (ManagerReset.h) destroys them all between test cases.
//
// A manager derives as `class FooMgr : public BaseManager<FooMgr>`, declares a private
// parameterless constructor and `friend class BaseManager<FooMgr>;`.
#pragma once

#include <atomic>
#include <mutex>
#include <type_traits>

#include "game/Framework/Singleton/ManagerReset.h"

template <typename T> class BaseManager {
public:
    /// The single instance, created by the first call; safe to call from several threads.
    static T* Instance()
    {
        if (T* existing = instance.load(std::memory_order_acquire))
            return existing;
        return CreateInstance();
    }

    BaseManager(const BaseManager&) = delete;
    BaseManager& operator=(const BaseManager&) = delete;

protected:
    BaseManager() = default;
    ~BaseManager() = default;

    /// True while the instance has not been created; never creates it.
    static bool InstanceIsNull() { return instance.load(std::memory_order_acquire) == nullptr; }

private:
    // Kept out of line so the fast path of Instance stays one load and a branch.
    [[gnu::noinline]] static T* CreateInstance()
    {
        static_assert(std::is_base_of_v<BaseManager<T>, T>, "T must derive from BaseManager<T>");
        // Creation locks of different managers nest (a constructor may create other managers),
        // but a constructor must never reach its own type's Instance.
        std::lock_guard lock(lockObj);
        T* existing = instance.load(std::memory_order_relaxed);
        if (existing)
            return existing;
        // A manager without an accessible parameterless constructor is rejected here at compile time.
        T* created = new T();
        // Published only once the constructor has returned; if it throws, nothing is stored.
        instance.store(created, std::memory_order_release);
        ManagerReset::Register([] { delete instance.exchange(nullptr, std::memory_order_acq_rel); });
        return created;
    }

    static inline std::atomic<T*> instance{nullptr};
    static inline std::mutex lockObj;
};
