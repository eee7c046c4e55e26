// The component type registry: a factory, template fields and named methods per component type,
// so scene and template files can create components by type name and set their settings by field name.
// A type lists its fields, base type and methods once, in its own describe (see TypeRegistryFwd.h);
// the registration files only name the types.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistryFwd.h"

namespace engine {

/// Lets string-keyed maps be searched with a string_view without a copy.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct FieldInfo {
    std::string name;
    /// Reads the JSON value into the field; returns an error message, empty on success.
    std::function<std::string(Component&, const nlohmann::json&, BuildContext&)> read;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, std::function<void(Component&)>, StringHash, std::equal_to<>> methods;
    const TypeInfo* base = nullptr;

    const FieldInfo* findField(std::string_view fieldName) const;
    /// Looks the method up on this type, then on its registered base types.
    const std::function<void(Component&)>* findMethod(std::string_view methodName) const;
};

template <typename T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : m_info(info) {}

    /// A template field read straight into a member.
    template <typename V> TypeBuilder& field(std::string name, V T::*member)
    {
        m_info.fields.push_back({std::move(name), [member](Component& c, const nlohmann::json& j, BuildContext& ctx) {
                                     return FieldCodec<V>::read(j, static_cast<T&>(c).*member, ctx);
                                 }});
        return *this;
    }
    /// A template field applied through a setter (for values that need more than a store).
    template <typename V> TypeBuilder& property(std::string name, void (T::*setter)(V))
    {
        using Plain = std::remove_cvref_t<V>;
        m_info.fields.push_back({std::move(name), [setter](Component& c, const nlohmann::json& j, BuildContext& ctx) {
                                     Plain value{};
                                     std::string err = FieldCodec<Plain>::read(j, value, ctx);
                                     if (err.empty())
                                         (static_cast<T&>(c).*setter)(value);
                                     return err;
                                 }});
        return *this;
    }
    /// A template field read by a function of its own (a value spread over several keys).
    TypeBuilder& field(std::string name, std::string (*read)(T&, const nlohmann::json&, BuildContext&))
    {
        m_info.fields.push_back({std::move(name), [read](Component& c, const nlohmann::json& j, BuildContext& ctx) {
                                     return read(static_cast<T&>(c), j, ctx);
                                 }});
        return *this;
    }
    /// A method callable by name (Invoke, InvokeRepeating, animation events).
    TypeBuilder& method(std::string name, void (T::*fn)())
    {
        m_info.methods[std::move(name)] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
        return *this;
    }
    /// Inherit the fields and methods registered for a base class.
    template <typename B> TypeBuilder& base();

private:
    TypeInfo& m_info;
};

/// T lists its own fields: `static void describe(TypeBuilder<T>&)` (a base's describe does not count).
template <typename T>
concept DescribesItself = requires(TypeBuilder<T>& type)
{
    T::describe(type);
};

class TypeRegistry {
public:
    /// Registers T under `name` (again: replaces) with what its describe lists, if it has one; more
    /// can be chained on. Abstract types get no factory.
    template <typename T> static TypeBuilder<T> add(std::string name)
    {
        TypeInfo& info = insert(std::move(name), typeid(T));
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.create = [] { return std::unique_ptr<Component>(Component::make<T>()); };
        TypeBuilder<T> builder(info);
        if constexpr (DescribesItself<T>)
            T::describe(builder);
        return builder;
    }
    static const TypeInfo* find(std::string_view name);
    static const TypeInfo* of(std::type_index type);
    template <typename T> static const TypeInfo* of() { return of(typeid(T)); }

private:
    static TypeInfo& insert(std::string name, std::type_index type);
};

template <typename T> template <typename B> TypeBuilder<T>& TypeBuilder<T>::base()
{
    m_info.base = TypeRegistry::of<B>();
    return *this;
}

/// Registers the engine core's own types (Transform). Safe to call more than once.
void registerCoreTypes();

} // namespace engine
