// The kinds of event on the event bus and the payload each kind carries.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>

#include <glm/vec2.hpp>

class PlayerBaseObject;
class RoleIntensifyPanel;
class SceneUnlockPanel;
class SceneItem;

/// An event kind; the values are fixed and index the bus's table.
enum class E_EventType {
    E_Joystick = 0,
    E_Input_Horizontal = 1,
    E_Input_Vertical = 2,
    E_SceneLoadChange = 3,
    E_MoneyClickEarnings = 4,
    E_PlantingFun = 5,
    E_Win = 6,
    E_PlayerDie = 7,
    E_FocusBegin = 8,
    E_FocusEnd = 9,
    E_FocusStop = 10,
    E_UpgradeRole = 11,
    E_SceneUnlockItem = 12,
    E_SceneUnlock = 13,
    E_CultivateCamerDepth = 14,
    E_CreateGround = 15,
};

/// Number of event kinds.
inline constexpr std::size_t kEventTypeCount = 16;

/// The kind's name as written in code, for log messages; "?" for a value outside the enumeration.
constexpr std::string_view EventTypeName(E_EventType eventName)
{
    constexpr std::array<std::string_view, kEventTypeCount> names = {
        "E_Joystick",
        "E_Input_Horizontal",
        "E_Input_Vertical",
        "E_SceneLoadChange",
        "E_MoneyClickEarnings",
        "E_PlantingFun",
        "E_Win",
        "E_PlayerDie",
        "E_FocusBegin",
        "E_FocusEnd",
        "E_FocusStop",
        "E_UpgradeRole",
        "E_SceneUnlockItem",
        "E_SceneUnlock",
        "E_CultivateCamerDepth",
        "E_CreateGround",
    };
    auto index = static_cast<std::size_t>(eventName);
    return index < names.size() ? names[index] : "?";
}

/// The payload type each kind carries (`void`: none).
template <E_EventType Kind> struct EventPayload {
    using type = void;
};
template <> struct EventPayload<E_EventType::E_Joystick> {
    using type = glm::vec2;
};
template <> struct EventPayload<E_EventType::E_Input_Horizontal> {
    using type = float;
};
template <> struct EventPayload<E_EventType::E_Input_Vertical> {
    using type = float;
};
template <> struct EventPayload<E_EventType::E_SceneLoadChange> {
    using type = float;
};
template <> struct EventPayload<E_EventType::E_PlayerDie> {
    using type = PlayerBaseObject*;
};
template <> struct EventPayload<E_EventType::E_UpgradeRole> {
    using type = RoleIntensifyPanel*;
};
template <> struct EventPayload<E_EventType::E_SceneUnlockItem> {
    using type = SceneUnlockPanel*;
};
template <> struct EventPayload<E_EventType::E_SceneUnlock> {
    using type = SceneItem*;
};
template <> struct EventPayload<E_EventType::E_CultivateCamerDepth> {
    using type = float;
};
template <E_EventType Kind> using EventPayload_t = typename EventPayload<Kind>::type;

/// A type that events can carry; its address is its identity, so entries compare one pointer.
struct EventPayloadType {
    std::string_view name;
};

/// Defined only for the types events may carry (`void` standing for none).
template <typename T> struct EventPayloadTypeOf;
template <> struct EventPayloadTypeOf<void> {
    static constexpr EventPayloadType value{"none"};
};
template <> struct EventPayloadTypeOf<float> {
    static constexpr EventPayloadType value{"float"};
};
template <> struct EventPayloadTypeOf<glm::vec2> {
    static constexpr EventPayloadType value{"glm::vec2"};
};
template <> struct EventPayloadTypeOf<PlayerBaseObject*> {
    static constexpr EventPayloadType value{"PlayerBaseObject*"};
};
template <> struct EventPayloadTypeOf<RoleIntensifyPanel*> {
    static constexpr EventPayloadType value{"RoleIntensifyPanel*"};
};
template <> struct EventPayloadTypeOf<SceneUnlockPanel*> {
    static constexpr EventPayloadType value{"SceneUnlockPanel*"};
};
template <> struct EventPayloadTypeOf<SceneItem*> {
    static constexpr EventPayloadType value{"SceneItem*"};
};

/// A type some event kind may carry.
template <typename T>
concept EventPayloadable = requires
{
    EventPayloadTypeOf<T>::value;
}
&&!std::is_void_v<T>;
