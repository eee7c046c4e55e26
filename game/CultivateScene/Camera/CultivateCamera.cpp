#include "game/CultivateScene/Camera/CultivateCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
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
    if (m_ease.running()) {
        // The player's own panning wins over a pan the game started.
        if (nowParentMoveDir != glm::vec3(0.0f)) {
            m_ease.finish();
        } else {
            float t = m_ease.advance(engine::Time::deltaTime());
            pivot->transform()->setPosition(m_easeFrom + (m_easeTo - m_easeFrom) * t);
        }
    }
    pivot->transform()->translate(nowParentMoveDir * engine::Time::deltaTime() * moveSpeed);
    LimitPosition();
}

void CultivateCamera::ShowPoint(const glm::vec3& point, glm::vec2 viewport, float seconds)
{
    engine::GameObject* pivot = parent.get();
    auto* camera = gameObject()->GetComponent<engine::Camera>();
    if (!pivot || !camera)
        return;
    glm::vec2 screen = engine::Canvas::screenSize();
    // Before the window reports its size: the reference portrait shape.
    if (screen.x <= 0.0f || screen.y <= 0.0f)
        screen = {1080.0f, 1920.0f};
    engine::Ray ray = camera->screenPointToRay(viewport * screen, screen);
    // Where that ray meets the height of the point; the pivot then moves by what separates them.
    if (std::abs(ray.direction.y) < 1e-3f)
        return;
    float along = (point.y - ray.origin.y) / ray.direction.y;
    if (along <= 0.0f)
        return;
    glm::vec3 seen = ray.origin + ray.direction * along;
    glm::vec3 from = pivot->transform()->position();
    glm::vec3 to = from + glm::vec3(point.x - seen.x, 0.0f, point.z - seen.z);
    // Held to the bounds now, so the ease ends where the pivot may stay instead of sliding back.
    pivot->transform()->setPosition(to);
    LimitPosition();
    m_easeTo = pivot->transform()->position();
    pivot->transform()->setPosition(from);
    m_easeFrom = from;
    m_ease.start(0.0f, 1.0f, seconds, engine::EasingFunction::Ease::EaseInOutSine);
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

void CultivateCamera::describe(engine::TypeBuilder<CultivateCamera>& type)
{
    type.field("moveSpeed", &CultivateCamera::moveSpeed)
        .field("range", &CultivateCamera::range)
        .field("cameraDepth", &CultivateCamera::cameraDepth)
        .field("islandCentre", &CultivateCamera::islandCentre)
        .field("islandRadius", &CultivateCamera::islandRadius);
}
