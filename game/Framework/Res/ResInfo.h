// The records of ResMgr: one per built-in asset path and type, with its reference count and the
// callbacks waiting for an asynchronous load.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Delegate.h"
#include "engine/core/Routine.h"

/// What every record has, whatever its asset type.
class ResInfoBase {
public:
    virtual ~ResInfoBase() = default;

    /// Outstanding loads minus unloads; may go below zero when unloads outnumber loads.
    int refCount = 0;
    /// Set by every unload call; lets an unload or a finished read drop a record at count 0.
    bool isDel = false;
    /// The running asynchronous load, so a blocking load can stop it; empty when none runs.
    engine::RoutineHandle loadRoutine;

    void AddRefCount() { ++refCount; }
    /// Lowers the count; going below zero is a pairing fault of the caller and is logged.
    void SubRefCount();
};

/// The record of one path loaded as T.
template <typename T> class ResInfo : public ResInfoBase {
public:
    /// A callback waiting for the asset: typed, or from the untyped interface.
    using Waiter = std::variant<engine::Delegate<std::shared_ptr<T>>, engine::Delegate<engine::Asset>>;

    /// The asset; empty while the load runs, or when the path is not in the store.
    std::shared_ptr<T> asset;
    /// Callbacks of requests made while the load ran, in the order they came.
    std::vector<Waiter> callBack;
    /// Which load is current: a load of a record dropped and made again must not fill the new one.
    std::uint64_t loadTicket = 0;

    /// Removes the most recently added waiter equal to `waiter`.
    void RemoveCallBack(const Waiter& waiter)
    {
        for (auto it = callBack.rbegin(); it != callBack.rend(); ++it)
            if (*it == waiter) {
                callBack.erase(std::next(it).base());
                return;
            }
    }

    /// Calls each of `waiting`, in order, with `loaded`.
    static void Serve(std::vector<Waiter> waiting, const std::shared_ptr<T>& loaded)
    {
        for (const Waiter& w : waiting) {
            if (auto* typed = std::get_if<0>(&w))
                (*typed)(loaded);
            else
                std::get<1>(w)(engine::Asset::of(loaded));
        }
    }
};
