// The cultivation scene's camera. It hangs under a pivot: the joystick slides the pivot over the
// ground within a square around its starting point, and the bottom bar's height slider moves the
// camera along its view toward the pivot (highest) or away from it (lowest), slowing the panning
// when the camera is low. Both arrive on the event bus. A scene may also keep the point the camera
// looks at on the ground inside its island's disc. Game code can ease the pivot to show a point (a
// newly bought item); the joystick takes over from such an ease at once.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "engine/core/TypeRegistryFwd.h"

class CultivateCamera : public engine::Component {
public:
    static void describe(engine::TypeBuilder<CultivateCamera>& type);

    /// Panning speed at full joystick deflection, units per second; overwritten by the height setting.
    float moveSpeed = 50.0f;
    /// Half the side of the square the pivot may move in; overwritten by the height setting.
    float range = 50.0f;
    /// How far the camera travels along its view between the highest and the lowest height.
    float cameraDepth = 40.0f;
    /// The authored `moveSpeed` and `range`, kept at creation.
    float nowMoveSpeed = 0.0f;
    float nowRange = 0.0f;
    /// Centre (x, z) and radius of the disc of ground the view's centre must stay over, where the
    /// view meets the plane y = 0; a radius of 0 sets no such bound.
    glm::vec2 islandCentre{0.0f};
    float islandRadius = 0.0f;
    /// The pivot that pans: the camera's parent.
    engine::Ref<engine::GameObject> parent;
    /// The pivot's world position at creation, centre of the panning square.
    glm::vec3 initialParentPosition{0.0f};
    /// Panning direction: x from the joystick's x, z from its y.
    glm::vec3 nowParentMoveDir{0.0f};

    /// E_Joystick listener: the unit drag direction, zero on release.
    void CheckDirChange(glm::vec2 dir);
    /// E_CultivateCamerDepth listener: 0 is the lowest camera position, 1 the highest.
    void CultivateCamerDepthFun(float value);
    /// Clamps the pivot's x and z into its square, then moves it back until the view's centre is over
    /// the island; its height is kept.
    void LimitPosition();
    /// Eases the pivot over `seconds` so that `point` shows at `viewport` (0..1 across and up the
    /// window), as far as the pivot's bounds allow.
    void ShowPoint(const glm::vec3& point, glm::vec2 viewport, float seconds);
    /// An ease started by ShowPoint is under way.
    bool IsShowingPoint() const { return m_ease.running(); }

    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    void KeepViewOverIsland(engine::GameObject& pivot);

    engine::Tween m_ease;
    glm::vec3 m_easeFrom{0.0f};
    glm::vec3 m_easeTo{0.0f};
};
