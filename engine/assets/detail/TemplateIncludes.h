// Templates built on other templates. A node may name a base template of the built-in store with
// "template"; the node then stands for a copy of that base's tree with the node's own members laid
// over it: "name", "tag", "layer" and "active" replace the base's, the "transform" members replace
// the base's one by one, "components" and "children" are appended. A base may name a base in turn.
//
//   { "name": "Hero", "template": "Role/Body/Hero", "layer": "Play",
//     "components": [ { "type": "CapsuleCollider", "radius": 0.4 } ] }
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/core/Template.h"

namespace engine {

/// Loads the base template a node names.
using TemplateSource = std::function<Result<Template>(std::string_view name)>;

/// `templ` with every base it names (at any depth) copied in. A missing base, a "template" that is
/// not a string, or a base that names itself through others is an error naming the node.
Result<Template> expandTemplateIncludes(const Template& templ, const TemplateSource& load);

} // namespace engine
