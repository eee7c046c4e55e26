// Angle conversion, planar distances, a horizontal sector test, the on-screen test of a world point, and
// ray and overlap queries by layer mask that hand each hit to a callback as the collider, its object or a
// component of its object.
#pragma once

#include <type_traits>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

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

    /// True when the point, projected by the main camera into screen pixels, lies left of, below, right
    /// of or above the screen, or behind the camera. Without a main camera: logged, and true.
    static bool IsWorldPosOutScreen(const glm::vec3& pos);

    /// Casts `ray` against the masked layers up to `maxDistance` and calls `callBack` once for the
    /// nearest hit. T is engine::RaycastHit (the hit record), engine::GameObject (the hit object) or a
    /// component type (that component on the hit object; a hit without one is passed over).
    template <typename T, typename F>
    static void RayCast(const engine::Ray& ray, F&& callBack, float maxDistance, int layerMask)
    {
        if (auto hit = engine::Physics::Raycast(ray.origin, ray.direction, maxDistance, layerMask))
            Deliver<T>(*hit, callBack);
    }
    /// As RayCast, for every hit, nearest first.
    template <typename T, typename F>
    static void RayCastAll(const engine::Ray& ray, F&& callBack, float maxDistance, int layerMask)
    {
        for (const engine::RaycastHit& hit :
             engine::Physics::RaycastAll(ray.origin, ray.direction, maxDistance, layerMask))
            Deliver<T>(hit, callBack);
    }
    /// Calls `callBack` for every collider on the masked layers overlapping the box. T is engine::Collider
    /// (the collider), engine::GameObject (its object) or a component type (that component on its object;
    /// a collider without one is passed over).
    template <typename T, typename F>
    static void OverlapBox(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents,
                           int layerMask, F&& callBack)
    {
        for (engine::Collider* collider : engine::Physics::OverlapBox(center, halfExtents, rotation, layerMask))
            Deliver<T>(collider, callBack);
    }
    /// As OverlapBox, for a sphere.
    template <typename T, typename F>
    static void OverlapSphere(const glm::vec3& center, float radius, int layerMask, F&& callBack)
    {
        for (engine::Collider* collider : engine::Physics::OverlapSphere(center, radius, layerMask))
            Deliver<T>(collider, callBack);
    }

private:
    template <typename T, typename F> static void Deliver(const engine::RaycastHit& hit, F& callBack)
    {
        if constexpr (std::is_same_v<T, engine::RaycastHit>)
            callBack(hit);
        else
            Deliver<T>(hit.collider, callBack);
    }
    template <typename T, typename F> static void Deliver(engine::Collider* collider, F& callBack)
    {
        if constexpr (std::is_same_v<T, engine::Collider>)
            callBack(collider);
        else if constexpr (std::is_same_v<T, engine::GameObject>)
            callBack(collider->gameObject());
        else if (T* component = collider->gameObject()->template GetComponent<T>())
            callBack(component);
    }
};
