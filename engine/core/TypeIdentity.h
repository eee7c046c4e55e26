// The name a type goes by in keys, object names and package files. A type either declares it
// (`static constexpr std::string_view kTypeName = "Template";`) or, as a component type, is known by
// the name it was registered under. Never taken from the compiler's type names: stored files must
// read the same whatever built them.
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Assert.h"

namespace engine {

template <typename T>
concept DeclaresTypeName = requires
{
    {
        T::kTypeName
        } -> std::convertible_to<std::string_view>;
};

/// Records that `type` goes by `name`; stops the program when another type already does, since
/// keys and casts rely on a name meaning one type. Returns true so it can seed a static.
bool claimTypeName(std::string_view name, std::type_index type);

/// The name `type` was registered under in the type registry, or nullptr when it never was.
const std::string* registeredTypeName(std::type_index type);

/// The declared name of T, else its registered name; a type with neither is a programmer error.
template <typename T> std::string_view typeNameOf()
{
    if constexpr (DeclaresTypeName<T>) {
        // Checked once per type: a derived class inheriting its base's name would share its keys.
        [[maybe_unused]] static const bool claimed = claimTypeName(T::kTypeName, typeid(T));
        return T::kTypeName;
    } else {
        const std::string* name = registeredTypeName(typeid(T));
        GROVE_ASSERT(name != nullptr, "the type declares no kTypeName and was never registered");
        return *name;
    }
}

/// The name of T for a message: as typeNameOf, but a type with neither name is "an unnamed type".
template <typename T> std::string_view typeNameForMessage()
{
    if constexpr (DeclaresTypeName<T>) {
        return typeNameOf<T>();
    } else {
        const std::string* name = registeredTypeName(typeid(T));
        return name ? std::string_view(*name) : std::string_view("an unnamed type");
    }
}

} // namespace engine
