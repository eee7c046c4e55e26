/*
 * Holds the parts of the event bus that need no payload type: emptying slots of the shared table
 * and logging rejected calls.
 */
#include "game/Framework/EventCenter/EventCenter.h"

#include "engine/core/Log.h"

void EventCenter::Clear()
{
    for (auto& entry : eventDic)
        entry.reset();
}

void EventCenter::Clear(E_EventType eventName)
{
    // `Slot` has already logged an out-of-range kind when it returns null.
    if (auto* slot = Slot("Clear", eventName))
        slot->reset();
}

void EventCenter::ReportUnknownKind(const char* operation, E_EventType eventName)
{
    // The number is logged because `EventTypeName` gives only "?" for such a value, for instance
    // 16.
    engine::Log::error("EventCenter::", operation, ": unknown event kind ", static_cast<int>(eventName), "; ignored");
}

void EventCenter::ReportMismatch(const char* operation, E_EventType eventName, const EventPayloadType& entryType,
                                 const EventPayloadType& usedType)
{
    engine::Log::error("EventCenter::", operation, ": ", EventTypeName(eventName), " carries payload ", entryType.name,
                       " but was used with ", usedType.name, "; ignored");
}
