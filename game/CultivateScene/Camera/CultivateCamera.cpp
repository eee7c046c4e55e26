#include "game/CultivateScene/Camera/CultivateCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/Framework/EventCenter/EventCenter.h"

void CultivateCamera::awake()
{
    engine::Transform* pivot = transform()->parent();
    if (pivot) {
        parent = pivot->gameObject();
        initialParentPosition = pivot->position();
    } else {
        engine::Log::error("CultivateCamera on \"", gameObject()->name(),
                           "\" needs a parent pivot to pan; the camera will only change height");
    }
    nowMoveSpeed = moveSpeed;
    nowRange = range;
    EventCenter::Instance()->AddEventListener<E_EventType::E_Joystick>(this, &CultivateCamera::CheckDirChange);
    EventCenter::Instance()->AddEventListener<E_EventType::E_CultivateCamerDepth>(
        this, &CultivateCamera::CultivateCamerDepthFun);
}

void CultivateCamera::onDestroy()
{
    EventCenter::Instance()->RemoveEventListener<E_EventType::E_Joystick>(this, &CultivateCamera::CheckDirChange);
    EventCenter::Instance()->RemoveEventListener<E_EventType::E_CultivateCamerDepth>(
        this, &CultivateCamera::CultivateCamerDepthFun);
}

void CultivateCamera::CheckDirChange(glm::vec2 dir)
{
    nowParentMoveDir.x = dir.x;
    nowParentMoveDir.z = dir.y;
}

void CultivateCamera::update()
{
    engine::GameObject* pivot = parent.get();
    if (!pivot)
        return;
    pivot->transform()->translate(nowParentMoveDir * engine::Time::deltaTime() * moveSpeed);
    LimitPosition();
}

void CultivateCamera::LimitPosition()
{
    engine::GameObject* pivot = parent.get();
    if (!pivot)
        return;
    // Height values above 1.1 would make `range` negative; the square then keeps its size |range|.
    float half = std::abs(range);
    glm::vec3 p = pivot->transform()->position();
    p.x = std::clamp(p.x, initialParentPosition.x - half, initialParentPosition.x + half);
    p.z = std::clamp(p.z, initialParentPosition.z - half, initialParentPosition.z + half);
    pivot->transform()->setPosition(p);
    KeepViewOverIsland(*pivot);
}

void CultivateCamera::KeepViewOverIsland(engine::GameObject& pivot)
{
    glm::vec3 eye = transform()->position();
    glm::vec3 view = transform()->forward();
    // A view that does not reach the ground has no centre on it to keep.
    if (islandRadius <= 0.0f || view.y > -1e-3f)
        return;
    glm::vec3 ground = eye + view * (-eye.y / view.y);
    glm::vec2 fromCentre = glm::vec2(ground.x, ground.z) - islandCentre;
    float distance = glm::length(fromCentre);
    if (distance <= islandRadius)
        return;
    // The height slider moves the camera along its view, so this shift holds at every height.
    glm::vec2 back = fromCentre * (islandRadius / distance - 1.0f);
    pivot.transform()->setPosition(pivot.transform()->position() + glm::vec3(back.x, 0.0f, back.y));
}

void CultivateCamera::CultivateCamerDepthFun(float value)
{
    moveSpeed = std::max(nowMoveSpeed * value, nowMoveSpeed * 0.25f);
    range = std::min((1.1f - value) * nowRange * 10.0f, nowRange);
    transform()->setLocalPosition((1.0f - value) * cameraDepth * transform()->forward());
}
