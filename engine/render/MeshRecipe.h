// Mesh recipes: primitives with colours and transforms, baked into one flat-shaded, vertex-coloured mesh.
//
//   { "parts": [
//       { "shape": "cylinder", "segments": 6, "color": [0.55, 0.40, 0.30],
//         "position": [0, 0.5, 0], "rotation": [0, 0, 0], "scale": [0.2, 0.25, 0.2] },
//       { "shape": "cone", "color": "#8fcf9a", "position": [0, 1.4, 0], "scale": [1.2, 1.4, 1.2] } ] }
//
// Colours are [r, g, b], [r, g, b, a] (0..1) or "#rrggbb"; rotation is Euler degrees; "segments"
// (round shapes, default 8) sets the facet count.
#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Result.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Bakes a recipe; `origin` names the file in error messages.
Result<MeshPtr> bakeMeshRecipe(const nlohmann::json& recipe, const std::string& origin);

/// Reads a colour written as [r, g, b], [r, g, b, a] or "#rrggbb[aa]". Returns an error message or "".
std::string readColor(const nlohmann::json& j, glm::vec4& out);

class MeshLibrary {
public:
    /// A mesh by name: a built-in primitive ("box", ...) or the recipe Meshes/<name>.json in the
    /// application data folder (baked once). nullptr, logged, when neither exists.
    static MeshPtr find(std::string_view name);
    /// Forgets baked recipes (tests, data folder changes).
    static void clear();
};

} // namespace engine
