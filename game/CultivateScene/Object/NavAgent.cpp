/*
 * Moves the transform straight towards a stored destination, one step per update, until the ground
 * distance is within stoppingDistance. The destination is kept after arrival, so an agent pushed
 * away walks back.
 */
#include "game/CultivateScene/Object/NavAgent.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

void NavAgent::SetDestination(const glm::vec3& target)
{
    m_destination = target;
    m_hasPath = true;
}

float NavAgent::remainingDistance() const
{
    if (!m_hasPath)
        return 0.0f;
    glm::vec3 d = m_destination - transform()->position();
    return std::sqrt(d.x * d.x + d.z * d.z);
}

void NavAgent::update()
{
    float left = remainingDistance();
    // Also covers an agent with no destination, whose distance is 0, and keeps the division by it
    // below from seeing zero.
    if (left <= stoppingDistance)
        return;
    engine::Transform* t = transform();
    glm::vec3 from = t->position();
    glm::vec3 to = m_destination - from;
    to.y = 0.0f;
    glm::vec3 dir = to / left;
    // Capped so that a long frame cannot overshoot: 1.5 units of travel with 0.4 left moves 0.4.
    float step = std::min(speed * engine::Time::deltaTime(), left);
    // The height follows the ground between waypoints in proportion to the distance walked.
    float rise = (m_destination.y - from.y) * (step / left);
    t->setPosition(from + dir * step + glm::vec3(0.0f, rise, 0.0f));

    float yaw = glm::degrees(std::atan2(dir.x, dir.z));
    float current = t->eulerAngles().y;
    // Takes the shorter way round: from 350 to 10 degrees is +20, not -340.
    float turn = std::remainder(yaw - current, 360.0f);
    float maxTurn = angularSpeed * engine::Time::deltaTime();
    t->setEulerAngles({0.0f, current + std::clamp(turn, -maxTurn, maxTurn), 0.0f});
}

void NavAgent::describe(engine::TypeBuilder<NavAgent>& type)
{
    type.field("speed", &NavAgent::speed)
        .field("angularSpeed", &NavAgent::angularSpeed)
        .field("stoppingDistance", &NavAgent::stoppingDistance);
}
