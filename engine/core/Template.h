// Templates: object trees described in JSON (name, tag, layer, active, transform, components, children).
// Instantiate copies a template tree into the scene; the copy keeps the template's names.
//
//   { "name": "Door", "tag": "Untagged", "layer": "Default", "active": true,
//     "transform": { "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1] },
//     "components": [ { "type": "Spinner", "speed": 2.5, "target": "Hinge" } ],
//     "children": [ { "name": "Hinge" } ] }
//
// A scene file is { "objects": [ ...object trees... ] }. References between objects are paths
// relative to the tree's root ("Hinge", "Body/Head"; "." is the root itself).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Result.h"

namespace engine {

class GameObject;
class Transform;
class Scene;

class Template {
public:
    /// The type this is stored under in packages and keyed by in caches.
    static constexpr std::string_view kTypeName = "Template";
    /// Parses template text; `origin` names the file in error messages.
    static Result<Template> parse(std::string_view text, std::string origin);
    static Template fromJson(nlohmann::json root, std::string origin);

    const nlohmann::json& root() const { return *m_root; }
    const std::string& origin() const { return m_origin; }
    const std::string& name() const;

private:
    Template(std::shared_ptr<const nlohmann::json> root, std::string origin);
    std::shared_ptr<const nlohmann::json> m_root;
    std::string m_origin;
};

/// Copies `templ` under `parent` (nullptr: the active scene's root). With keepWorld the template's
/// placement is taken as world placement. Returns nullptr (and logs the file and field) on a bad template;
/// nothing is created then.
GameObject* Instantiate(const Template& templ, Transform* parent = nullptr, bool keepWorld = false);
GameObject* Instantiate(const Template& templ, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

/// Builds every object tree of a scene file into `scene` (roots appended). Returns the error, or "" when
/// the whole scene was built. On error nothing is added.
std::string buildSceneObjects(const nlohmann::json& sceneJson, const std::string& origin, Scene& scene);

/// Layer names, by index 0..31 ("Default" is 0, "UI" is 5).
class Layers {
public:
    static int NameToLayer(std::string_view name);
    static void define(int layer, std::string name);
    /// Bit mask of the named layers; unknown names are ignored.
    static int GetMask(std::initializer_list<std::string_view> names);
};

} // namespace engine
