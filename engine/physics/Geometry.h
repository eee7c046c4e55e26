// World-space shapes and the exact tests between them. Two primitives cover the three colliders:
// a swept sphere (a capsule; a sphere is one whose segment has zero length) and an oriented box.
// Touching counts as overlapping, within kContactSlop, so a query exactly at a boundary finds it.
#pragma once

#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

/// Distances this close count as touching: absorbs float rounding of world transforms.
inline constexpr float kContactSlop = 1e-4f;

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    bool overlaps(const Aabb& o) const
    {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
               o.min.z <= max.z;
    }
};

/// Points within `radius` of the segment a..b.
struct CapsuleShape {
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f};
    float radius = 0.0f;
};

/// A box of half extents `half` about `center`, turned by `rotation`.
struct BoxShape {
    glm::vec3 center{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 half{0.0f};
};

/// One collider's shape in world space.
struct WorldShape {
    enum class Kind { Capsule, Box };
    Kind kind = Kind::Capsule;
    CapsuleShape capsule;
    BoxShape box;

    Aabb bounds() const;
};

/// Where a ray enters a shape: distance along the (unit) direction and the outward surface normal.
struct RayEntry {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
};

bool overlaps(const WorldShape& s, const WorldShape& t);
bool overlaps(const CapsuleShape& c, const WorldShape& s);
bool overlaps(const BoxShape& b, const WorldShape& s);

/// The entry of the ray origin + t·dir (dir of unit length, 0 ≤ t ≤ maxDistance) into the shape.
/// A ray that starts inside a shape has no entry into it and reports nothing.
std::optional<RayEntry> raycast(const WorldShape& s, const glm::vec3& origin, const glm::vec3& dir, float maxDistance);

/// Squared distance between the segments p0..p1 and q0..q1.
float segmentSegmentDistanceSq(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& q0, const glm::vec3& q1);
/// Squared distance between the segment a..b and the box.
float segmentBoxDistanceSq(const glm::vec3& a, const glm::vec3& b, const BoxShape& box);

} // namespace engine
