/*
 * Planar distances, a horizontal sector test and an on-screen test, none of which keeps state
 * between calls. The distance checks compare a measured distance with a limit, and the sector test
 * runs the XZ check before it measures an angle. The screen test alone depends on the scene, as it
 * asks for the main camera at each call.
 */
#include "game/Framework/Util/MathUtil.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

float MathUtil::Deg2Rad(float deg)
{
    return deg * 0.017453292f;
}

float MathUtil::Rad2Deg(float rad)
{
    return rad * 57.29578f;
}

float MathUtil::GetObjDistanceXZ(const glm::vec3& srcPos, const glm::vec3& targePos)
{
    const float dx = targePos.x - srcPos.x;
    const float dz = targePos.z - srcPos.z;
    return std::sqrt(dx * dx + dz * dz);
}

bool MathUtil::CheckObjDistanceXZ(const glm::vec3& srcPos, const glm::vec3& targePos, float dis)
{
    return GetObjDistanceXZ(srcPos, targePos) <= dis;
}

float MathUtil::GetObjDistanceXY(const glm::vec3& srcPos, const glm::vec3& targePos)
{
    const float dx = targePos.x - srcPos.x;
    const float dy = targePos.y - srcPos.y;
    return std::sqrt(dx * dx + dy * dy);
}

bool MathUtil::CheckObjDistanceXY(const glm::vec3& srcPos, const glm::vec3& targePos, float dis)
{
    return GetObjDistanceXY(srcPos, targePos) <= dis;
}

bool MathUtil::IsInSectorRangXZ(const glm::vec3& pos, const glm::vec3& forward, const glm::vec3& targetPos,
                                float radius, float angle)
{
    if (!CheckObjDistanceXZ(pos, targetPos, radius))
        return false;
    // Both vectors are flattened, so a tilted `forward` or a target at another height does not
    // change the angle.
    const glm::vec3 ahead(forward.x, 0.0f, forward.z);
    const glm::vec3 toTarget(targetPos.x - pos.x, 0.0f, targetPos.z - pos.z);
    // The product of both lengths, so neither vector has to be normalised.
    const float root = std::sqrt(glm::dot(ahead, ahead) * glm::dot(toTarget, toTarget));
    // Below this either direction is degenerate and the target counts as straight ahead.
    float between = 0.0f;
    // Rounding can push the ratio just past 1, where acos gives NaN; the clamp prevents that.
    if (root >= 1e-15f)
        between = Rad2Deg(std::acos(std::clamp(glm::dot(ahead, toTarget) / root, -1.0f, 1.0f)));
    // `angle` is the full width of the sector: 90 accepts up to 45 degrees on either side.
    return between <= angle * 0.5f;
}

bool MathUtil::IsWorldPosOutScreen(const glm::vec3& pos)
{
    const engine::Camera* camera = engine::Camera::main();
    GROVE_CHECK_OR_RETURN(camera, true, "MathUtil.IsWorldPosOutScreen: the scene has no camera tagged MainCamera");
    const glm::vec2 screen(engine::Canvas::screenSize());
    const glm::vec3 p = camera->worldToScreenPoint(pos, screen);
    // A point behind the camera projects mirrored onto the screen, but cannot be seen.
    return p.z < 0.0f || p.x < 0.0f || p.y < 0.0f || p.x > screen.x || p.y > screen.y;
}
