// Reading template field values from JSON. Other modules add specialisations for their own types.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/FieldCodecFwd.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Component;

/// State shared while one template or scene tree is built: references are resolved after the tree exists.
class BuildContext {
public:
    using Resolver = std::function<GameObject*(const std::string& path)>;
    explicit BuildContext(Resolver resolver) : m_resolver(std::move(resolver)) {}

    /// Queues work that needs the whole tree (a reference by path); it returns an error message or "".
    void defer(std::function<std::string()> fixup) { m_fixups.push_back(std::move(fixup)); }
    GameObject* resolve(const std::string& path) const { return m_resolver(path); }
    /// Runs the queued work; returns the first error or "".
    std::string runDeferred();

private:
    Resolver m_resolver;
    std::vector<std::function<std::string()>> m_fixups;
};

std::string describeJsonType(const nlohmann::json& j);

template <> struct FieldCodec<bool> {
    static std::string read(const nlohmann::json& j, bool& out, BuildContext&)
    {
        if (!j.is_boolean())
            return "expected true or false, found " + describeJsonType(j);
        out = j.get<bool>();
        return {};
    }
};

template <typename V> struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
    static std::string read(const nlohmann::json& j, V& out, BuildContext&)
    {
        if (!j.is_number_integer())
            return "expected a whole number, found " + describeJsonType(j);
        out = j.get<V>();
        return {};
    }
};

template <typename V> struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
    static std::string read(const nlohmann::json& j, V& out, BuildContext&)
    {
        if (!j.is_number_integer())
            return "expected an enumeration value (a whole number), found " + describeJsonType(j);
        out = static_cast<V>(j.get<std::underlying_type_t<V>>());
        return {};
    }
};

template <typename V> struct FieldCodec<V, std::enable_if_t<std::is_floating_point_v<V>>> {
    static std::string read(const nlohmann::json& j, V& out, BuildContext&)
    {
        if (!j.is_number())
            return "expected a number, found " + describeJsonType(j);
        out = j.get<V>();
        return {};
    }
};

template <> struct FieldCodec<std::string> {
    static std::string read(const nlohmann::json& j, std::string& out, BuildContext&)
    {
        if (!j.is_string())
            return "expected a string, found " + describeJsonType(j);
        out = j.get<std::string>();
        return {};
    }
};

/// Reads an array of exactly `n` numbers.
std::string readFloats(const nlohmann::json& j, float* out, int n);

template <int N> struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    static std::string read(const nlohmann::json& j, glm::vec<N, float, glm::defaultp>& out, BuildContext&)
    {
        return readFloats(j, &out[0], N);
    }
};

/// Rotations are written as Euler angles in degrees: [x, y, z].
template <> struct FieldCodec<glm::quat> {
    static std::string read(const nlohmann::json& j, glm::quat& out, BuildContext&);
};

template <typename V> struct FieldCodec<std::vector<V>> {
    static std::string read(const nlohmann::json& j, std::vector<V>& out, BuildContext& ctx)
    {
        if (!j.is_array())
            return "expected an array, found " + describeJsonType(j);
        out.assign(j.size(), V{});
        for (std::size_t i = 0; i < j.size(); ++i)
            if (std::string err = FieldCodec<V>::read(j[i], out[i], ctx); !err.empty())
                return "[" + std::to_string(i) + "]: " + err;
        return {};
    }
};

Component* findComponentOfType(GameObject* object, const std::function<bool(Component*)>& matches);

/// A reference to another object of the same tree, written as its path ("" or "." is the tree's root).
/// Ref<GameObject> takes the object itself; Ref<T> for a component type takes that object's first T.
template <typename T> struct FieldCodec<Ref<T>> {
    static std::string read(const nlohmann::json& j, Ref<T>& out, BuildContext& ctx)
    {
        if (j.is_null()) {
            out = Ref<T>();
            return {};
        }
        if (!j.is_string())
            return "expected the path of an object (a string), found " + describeJsonType(j);
        std::string path = j.get<std::string>();
        // Resolved once the whole tree exists; the Ref is stored in the component, which outlives the build.
        ctx.defer([&out, path, &ctx]() -> std::string {
            GameObject* object = ctx.resolve(path);
            if (!object)
                return "no object at path \"" + path + "\"";
            if constexpr (std::is_same_v<T, GameObject>) {
                out = Ref<T>(object);
            } else {
                Component* c = findComponentOfType(object, [](Component* x) { return dynamic_cast<T*>(x) != nullptr; });
                if (!c)
                    return "the object at \"" + path + "\" has no component of the expected type";
                out = Ref<T>(static_cast<T*>(c));
            }
            return {};
        });
        return {};
    }
};

} // namespace engine
