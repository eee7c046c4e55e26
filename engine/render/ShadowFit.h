// Fitting the sun's shadow map to what the camera shows: the receivers in view (outside the opaque
// panels over the picture), within the shadow distance; a map only as fine as the screen can show.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine {

/// The overlap of two boxes (empty when they do not meet).
Bounds intersect(const Bounds& a, const Bounds& b);

/// The part of `receivers` a camera shows within `distance` of its eye: the box around the view's
/// frustum over the pixels of `viewport` outside the largest of `covered` (window pixel rectangles,
/// x y width height), cut to that distance. `viewProjection` is the camera's.
Bounds seenRegion(const glm::mat4& viewProjection, const glm::ivec4& viewport, const std::vector<glm::ivec4>& covered,
                  const Bounds& receivers, float distance);

/// The side of a square shadow map that gives `region` about a texel per pixel it spans on screen:
/// a power of two from kMinShadowMap to kMaxShadowMap.
int shadowResolution(const glm::mat4& viewProjection, const glm::ivec4& viewport, const Bounds& region);

inline constexpr int kMinShadowMap = 256;
inline constexpr int kMaxShadowMap = 2048;

} // namespace engine
