// The built-in primitive meshes, all centred on the origin:
// box 1×1×1; sphere of diameter 1; cylinder and capsule of diameter 1 and height 2; cone of diameter 1
// and height 1 (apex up); plane 10×10 facing up; quad 1×1 facing -Z (toward a camera looking down +Z).
#pragma once

#include <string_view>

#include "engine/render/Mesh.h"

namespace engine {

enum class PrimitiveType { Box, Sphere, Cylinder, Cone, Capsule, Plane, Quad };

class Primitives {
public:
    /// The shared mesh of a primitive (built once).
    static MeshPtr get(PrimitiveType type);
    /// By lower-case name ("box", "sphere", ...); nullptr for an unknown name.
    static MeshPtr byName(std::string_view name);
    static bool parse(std::string_view name, PrimitiveType& out);
    /// A fresh copy, with `segments` around the axis for the round shapes (low values give the low-poly look).
    static MeshPtr build(PrimitiveType type, int segments = 16);
};

} // namespace engine
