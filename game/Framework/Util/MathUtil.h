// Angle conversion, planar distances and a horizontal sector test on world positions.
#pragma once

#include <glm/vec3.hpp>

class MathUtil {
public:
    /// Degrees to radians.
    static float Deg2Rad(float deg);
    /// Radians to degrees.
    static float Rad2Deg(float rad);

    /// Distance between the points with the height (y) ignored.
    static float GetObjDistanceXZ(const glm::vec3& srcPos, const glm::vec3& targePos);
    /// True when the XZ distance is at most `dis`.
    static bool CheckObjDistanceXZ(const glm::vec3& srcPos, const glm::vec3& targePos, float dis);
    /// Distance between the points with the depth (z) ignored.
    static float GetObjDistanceXY(const glm::vec3& srcPos, const glm::vec3& targePos);
    /// True when the XY distance is at most `dis`.
    static bool CheckObjDistanceXY(const glm::vec3& srcPos, const glm::vec3& targePos, float dis);

    /// True when `targetPos` lies within `radius` (XZ) of `pos` and at most half of `angle`
    /// degrees from `forward` in the horizontal plane; boundaries count as inside. A zero
    /// `forward` or a target at `pos` counts as straight ahead.
    static bool IsInSectorRangXZ(const glm::vec3& pos, const glm::vec3& forward, const glm::vec3& targetPos,
                                 float radius, float angle);
};
