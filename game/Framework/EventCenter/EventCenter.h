// The event bus. Each event kind has at most one entry: an ordered listener list bound to the
// payload type of the listener that created it. Raising calls the listeners synchronously, in
// order of addition; listeners may add, remove or clear during a raise without disturbing it.
//
// Forms taking the kind as a template argument (`EventTrigger<E_EventType::E_Win>()`) check the
// payload against the kind's fixed type at compile time; the others check the entry at run time
// and log a mismatch instead of acting on it.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Delegate.h"
#include "engine/core/ListenerList.h"
#include "game/Framework/EventCenter/E_EventType.h"
#include "game/Framework/Singleton/BaseManager.h"

/// The payload type of a listener taking `Payload...` (none or one).
template <typename... Payload> constexpr const EventPayloadType& PayloadTypeOf()
{
    if constexpr (sizeof...(Payload) == 0)
        return EventPayloadTypeOf<void>::value;
    else
        return EventPayloadTypeOf<Payload...>::value;
}

/// Common type of the bus's entries.
class EventInfoBase {
public:
    virtual ~EventInfoBase() = default;

    /// The payload type fixed when the entry was created.
    const EventPayloadType* const payloadType;

protected:
    explicit EventInfoBase(const EventPayloadType& type) : payloadType(&type) {}
};

/// One kind's listeners: `EventInfo<>` for a payload-free kind, `EventInfo<T>` for listeners taking a T.
template <typename... Payload> class EventInfo : public EventInfoBase {
public:
    /// An entry holding its first listener.
    explicit EventInfo(engine::Delegate<Payload...> action) : EventInfoBase(PayloadTypeOf<Payload...>())
    {
        actions.add(std::move(action));
    }

    engine::ListenerList<Payload...> actions;
};

template <typename Payload> struct EventDelegateOf {
    using type = engine::Delegate<Payload>;
};
template <> struct EventDelegateOf<void> {
    using type = engine::Delegate<>;
};
/// The listener type of a kind: a delegate taking the kind's payload, or nothing.
template <E_EventType Kind> using EventDelegate = typename EventDelegateOf<EventPayload_t<Kind>>::type;

/// `Info...` is what raising `Kind` needs: nothing for a payload-free kind, else one value converting to it.
template <E_EventType Kind, typename... Info>
concept EventPayloadFits = (std::is_void_v<EventPayload_t<Kind>>
                                ? sizeof...(Info) == 0
                                : sizeof...(Info) == 1 && (std::is_convertible_v<Info, EventPayload_t<Kind>> && ...));

class EventCenter : public BaseManager<EventCenter> {
    friend class BaseManager<EventCenter>;

public:
    /// Appends a payload-free listener of `eventName`; one added twice is called twice.
    void AddEventListener(E_EventType eventName, engine::Delegate<> func) { Add(eventName, std::move(func)); }
    /// Appends a listener taking a T.
    template <typename T> void AddEventListener(E_EventType eventName, engine::Delegate<T> func)
    {
        Add(eventName, std::move(func));
    }
    /// Shorthand: `AddEventListener(E_EventType::E_Win, this, &BattlePanel::OnWin)`.
    template <typename C, typename Fn> void AddEventListener(E_EventType eventName, C* obj, Fn fn)
    {
        Add(eventName, engine::makeDelegate(obj, fn));
    }
    /// Appends a listener of a kind known at compile time; it must take the kind's payload.
    template <E_EventType Kind> void AddEventListener(EventDelegate<Kind> func) { Add(Kind, std::move(func)); }
    /// Shorthand: `AddEventListener<E_EventType::E_Win>(this, &BattlePanel::OnWin)`.
    template <E_EventType Kind, typename C, typename Fn>
    requires std::is_constructible_v<EventDelegate<Kind>, C*, Fn> void AddEventListener(C* obj, Fn fn)
    {
        Add(Kind, EventDelegate<Kind>(obj, fn));
    }

    /// Removes the most recently added equal listener; the entry stays, even when emptied.
    void RemoveEventListener(E_EventType eventName, const engine::Delegate<>& func) { Remove(eventName, func); }
    /// Removes a listener taking a T.
    template <typename T> void RemoveEventListener(E_EventType eventName, const engine::Delegate<T>& func)
    {
        Remove(eventName, func);
    }
    /// Shorthand: `RemoveEventListener(E_EventType::E_Win, this, &BattlePanel::OnWin)`.
    template <typename C, typename Fn> void RemoveEventListener(E_EventType eventName, C* obj, Fn fn)
    {
        Remove(eventName, engine::makeDelegate(obj, fn));
    }
    /// Removes a listener of a kind known at compile time.
    template <E_EventType Kind> void RemoveEventListener(const EventDelegate<Kind>& func) { Remove(Kind, func); }
    /// Shorthand: `RemoveEventListener<E_EventType::E_Win>(this, &BattlePanel::OnWin)`.
    template <E_EventType Kind, typename C, typename Fn>
    requires std::is_constructible_v<EventDelegate<Kind>, C*, Fn> void RemoveEventListener(C* obj, Fn fn)
    {
        Remove(Kind, EventDelegate<Kind>(obj, fn));
    }

    /// Raises a payload-free event; with no entry or no listener nothing happens.
    void EventTrigger(E_EventType eventName) { Trigger(eventName); }
    /// Raises an event carrying `info`.
    template <typename T> void EventTrigger(E_EventType eventName, T info) { Trigger<T>(eventName, info); }
    /// Raises a kind known at compile time; `info` (none, or one value) must fit the kind's payload.
    template <E_EventType Kind, typename... Info>
    requires EventPayloadFits<Kind, Info...>
    void EventTrigger(Info&&... info)
    {
        using Payload = EventPayload_t<Kind>;
        if constexpr (std::is_void_v<Payload>)
            Trigger(Kind);
        else
            Trigger<Payload>(Kind, static_cast<Payload>(std::forward<Info>(info))...);
    }

    /// Forgets every kind with its listeners.
    void Clear();
    /// Forgets one kind with its listeners; its next listener starts a new entry, of any payload type.
    void Clear(E_EventType eventName);

private:
    EventCenter() = default;

    template <typename... Payload> void Add(E_EventType eventName, engine::Delegate<Payload...> func)
    {
        auto* slot = Slot("AddEventListener", eventName);
        if (!slot)
            return;
        if (!*slot) {
            *slot = std::make_unique<EventInfo<Payload...>>(std::move(func));
            return;
        }
        if (auto* entry = Matching<Payload...>("AddEventListener", eventName, **slot))
            entry->actions.add(std::move(func));
    }

    template <typename... Payload> void Remove(E_EventType eventName, const engine::Delegate<Payload...>& func)
    {
        if (auto* entry = Find<Payload...>("RemoveEventListener", eventName))
            entry->actions.remove(func);
    }

    template <typename... Payload> void Trigger(E_EventType eventName, const Payload&... info)
    {
        if (auto* entry = Find<Payload...>("EventTrigger", eventName))
            entry->actions.invoke(info...);
    }

    // The existing entry of a kind if it carries Payload; a mismatch is logged and yields null.
    template <typename... Payload> EventInfo<Payload...>* Find(const char* operation, E_EventType eventName)
    {
        auto* slot = Slot(operation, eventName);
        if (!slot || !*slot)
            return nullptr;
        return Matching<Payload...>(operation, eventName, **slot);
    }

    template <typename... Payload>
    EventInfo<Payload...>* Matching(const char* operation, E_EventType eventName, EventInfoBase& entry)
    {
        static_assert(sizeof...(Payload) == 0 || (EventPayloadable<Payload> && ...),
                      "an event payload is float, glm::vec2 or a pointer to one of the sender classes");
        const EventPayloadType& used = PayloadTypeOf<Payload...>();
        if (entry.payloadType != &used) [[unlikely]] {
            ReportMismatch(operation, eventName, *entry.payloadType, used);
            return nullptr;
        }
        return static_cast<EventInfo<Payload...>*>(&entry);
    }

    // The entry slot of a kind; null (and logged) for a value outside the enumeration.
    std::unique_ptr<EventInfoBase>* Slot(const char* operation, E_EventType eventName)
    {
        auto index = static_cast<std::size_t>(eventName);
        if (index >= eventDic.size()) [[unlikely]] {
            ReportUnknownKind(operation, eventName);
            return nullptr;
        }
        return &eventDic[index];
    }

    static void ReportUnknownKind(const char* operation, E_EventType eventName);
    static void ReportMismatch(const char* operation, E_EventType eventName, const EventPayloadType& entryType,
                               const EventPayloadType& usedType);

    // Indexed by the kind's value; an empty slot is a kind with no entry.
    std::array<std::unique_ptr<EventInfoBase>, kEventTypeCount> eventDic;
};
