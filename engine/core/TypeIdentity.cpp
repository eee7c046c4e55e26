/*
 * Keeps one owner type per declared name and looks registered names up in TypeRegistry.
 */
#include "engine/core/TypeIdentity.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/core/TypeRegistry.h"

namespace engine {

bool claimTypeName(std::string_view name, std::type_index type)
{
    static std::mutex mutex;
    static std::unordered_map<std::string, std::type_index, StringHash, std::equal_to<>> owners;
    std::lock_guard lock(mutex);
    // try_emplace leaves an existing owner in place, so claiming a name again for the same type
    // passes and only a different type trips the assert.
    auto [it, added] = owners.try_emplace(std::string(name), type);
    GROVE_ASSERT(added || it->second == type, "two types declare the same kTypeName");
    return true;
}

const std::string* registeredTypeName(std::type_index type)
{
    const TypeInfo* info = TypeRegistry::of(type);
    return info ? &info->name : nullptr;
}

} // namespace engine
