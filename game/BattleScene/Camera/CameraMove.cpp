/*
 * Eases the camera towards a goal worked out afresh each frame from the target's position and
 * axes.
 */
#include "game/BattleScene/Camera/CameraMove.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

// Late in the frame, after the squad has moved.
void CameraMove::lateUpdate()
{
    engine::Transform* followed = target.get();
    if (!followed)
        return;
    targetPos = followed->position() + followed->forward() * offsetPos.z + glm::vec3(0.0f, 1.0f, 0.0f) * offsetPos.y +
                followed->right() * offsetPos.x;
    // At rate 5, a frame of 0.02 s closes 0.1 of the gap; one of 0.5 s would give 2.5, and the
    // clamp stops at the goal.
    const float fraction = std::clamp(moveSpeed * engine::Time::deltaTime(), 0.0f, 1.0f);
    transform()->setPosition(glm::mix(transform()->position(), targetPos, fraction));
}

void CameraMove::describe(engine::TypeBuilder<CameraMove>& type)
{
    type.field("offsetPos", &CameraMove::offsetPos).field("moveSpeed", &CameraMove::moveSpeed);
}
