/*
 * Holds the process-wide table of component types, reachable by name and by C++ type. Both maps
 * point into one deque whose entries are added but never removed, so the TypeInfo pointers handed
 * out by find and of stay valid. Registering a type again refills its entry in place.
 */
#include "engine/core/TypeRegistry.h"

#include <deque>

#include "engine/core/TargetFrameRate.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

struct Registry {
    std::deque<TypeInfo> types; // a deque keeps TypeInfo addresses stable
    std::unordered_map<std::string, TypeInfo*, StringHash, std::equal_to<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};

Registry& registry()
{
    static Registry r;
    return r;
}

} // namespace

const FieldInfo* TypeInfo::findField(std::string_view fieldName) const
{
    // The nearest type wins, so a derived type's field hides a base field of the same name.
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == fieldName)
                return &f;
    return nullptr;
}

const std::function<void(Component&)>* TypeInfo::findMethod(std::string_view methodName) const
{
    for (const TypeInfo* t = this; t; t = t->base)
        if (auto it = t->methods.find(methodName); it != t->methods.end())
            return &it->second;
    return nullptr;
}

TypeInfo& TypeRegistry::insert(std::string name, std::type_index type)
{
    Registry& r = registry();
    if (auto it = r.byType.find(type); it != r.byType.end()) {
        TypeInfo& existing = *it->second;
        // Must come before the reset below, which wipes the old name needed as the key.
        r.byName.erase(existing.name);
        existing = TypeInfo{};
        existing.name = name;
        existing.type = type;
        r.byName[std::move(name)] = &existing;
        return existing;
    }
    TypeInfo& info = r.types.emplace_back();
    info.name = name;
    info.type = type;
    r.byName[std::move(name)] = &info;
    r.byType[type] = &info;
    return info;
}

const TypeInfo* TypeRegistry::find(std::string_view name)
{
    Registry& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::of(std::type_index type)
{
    Registry& r = registry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

void registerCoreTypes()
{
    // Transform stands for the whole set: once it is registered, later worlds leave the entries
    // alone.
    if (TypeRegistry::of<Transform>())
        return;
    TypeRegistry::add<Transform>("Transform");
    TypeRegistry::add<TargetFrameRate>("TargetFrameRate");
}

} // namespace engine
