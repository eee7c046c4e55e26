// An ordered list of delegates called together.
//
// Rules: adding appends (duplicates allowed, each called once per addition); removing deletes the
// most recently added equal entry and ignores a missing one; a dispatch walks the list as it stood
// when it began, so listeners may add or remove (themselves too), raise the same list again, or
// even destroy the list, without disturbing the walk in progress.
//
// The entries live in a snapshot shared by the list and the dispatches walking it. A change made
// while the snapshot is being walked goes to a fresh copy; the walkers finish on the old one and
// the last of them frees it. Without such changes dispatch neither allocates nor copies.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"

namespace engine {

template <typename... Args> class ListenerList {
public:
    using Listener = Delegate<Args...>;

    ListenerList() = default;
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;
    /// A dispatch in progress on `other` finishes normally.
    ListenerList(ListenerList&& other) noexcept : m_live(std::exchange(other.m_live, nullptr)) {}
    ListenerList& operator=(ListenerList&& other) noexcept
    {
        if (this != &other) {
            release();
            m_live = std::exchange(other.m_live, nullptr);
        }
        return *this;
    }
    ~ListenerList() { release(); }

    /// Appends `listener`; it is called from the next dispatch on.
    void add(Listener listener)
    {
        GROVE_CHECK_OR_RETURN(listener, , "ListenerList::add: ignoring an empty delegate");
        writable().push_back(std::move(listener));
    }

    /// Removes the most recently added entry equal to `listener`; does nothing if there is none.
    void remove(const Listener& listener)
    {
        if (!m_live)
            return;
        const auto& items = m_live->items;
        auto match = std::find(items.rbegin(), items.rend(), listener);
        if (match == items.rend())
            return;
        if (items.size() == 1) {
            release();
            return;
        }
        auto index = std::distance(items.begin(), match.base()) - 1;
        auto& target = writable();
        target.erase(target.begin() + index);
    }

    /// Calls every listener present now, in order of addition.
    void invoke(Args... args)
    {
        Snapshot* snapshot = m_live;
        if (!snapshot)
            return;
        // The guard, not `this`, is touched after the walk: a listener may have destroyed the list.
        ReadGuard guard(snapshot);
        for (const Listener& listener : snapshot->items)
            listener(args...);
    }

    /// True when no listener is registered.
    bool empty() const { return m_live == nullptr; }
    /// Number of registrations (duplicates counted).
    std::size_t size() const { return m_live ? m_live->items.size() : 0; }
    /// Removes every listener; a dispatch in progress still calls them all.
    void clear() { release(); }

private:
    struct Snapshot {
        std::vector<Listener> items;
        int readers = 0;
        // Detached from the list while being walked; the last walker frees it.
        bool retired = false;
    };

    struct ReadGuard {
        explicit ReadGuard(Snapshot* s) : snapshot(s) { ++snapshot->readers; }
        ~ReadGuard()
        {
            if (--snapshot->readers == 0 && snapshot->retired)
                delete snapshot;
        }
        ReadGuard(const ReadGuard&) = delete;
        ReadGuard& operator=(const ReadGuard&) = delete;
        Snapshot* snapshot;
    };

    // The entries to change: the live snapshot, or a copy of it when a dispatch is walking it.
    std::vector<Listener>& writable()
    {
        if (!m_live) {
            m_live = new Snapshot;
        } else if (m_live->readers > 0) {
            auto* copy = new Snapshot{m_live->items};
            release();
            m_live = copy;
        }
        return m_live->items;
    }

    // Detaches the live snapshot, freeing it unless a dispatch is still walking it.
    void release()
    {
        if (!m_live)
            return;
        if (m_live->readers > 0)
            m_live->retired = true;
        else
            delete m_live;
        m_live = nullptr;
    }

    // Null while the list is empty, so an empty dispatch is one test.
    Snapshot* m_live = nullptr;
};

} // namespace engine
