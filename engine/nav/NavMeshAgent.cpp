/*
 * Steers an agent in a straight line across the XZ plane to a destination, without searching for a
 * route around obstacles. SetDestination stores the target, and update then accelerates, brakes
 * and turns the agent a little each frame. With no path, or while stopped, update only slows it
 * down. Heights are ignored in distances, and m_remaining is refreshed whenever the agent moves
 * along its path.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

// Closer than this to the stopping point counts as there: ends the braking curve's long tail.
constexpr float kArriveSlop = 1e-3f;

glm::vec3 flat(glm::vec3 v)
{
    v.y = 0.0f;
    return v;
}

} // namespace

bool NavMeshAgent::SetDestination(const glm::vec3& target)
{
    // Checked before anything is stored, so a rejected target leaves the current path as it was.
    GROVE_CHECK_OR_RETURN(std::isfinite(target.x) && std::isfinite(target.y) && std::isfinite(target.z), false,
                          "NavMeshAgent on \"", gameObject()->name(), "\": destination (", target.x, ", ", target.y,
                          ", ", target.z, ") is not a finite point");
    glm::vec3 d = target;
    d.y = transform()->position().y;
    // areaMin.y and areaMax.y bound world z. Sorting each pair lets the corners come in either
    // order, since std::clamp needs low <= high.
    if (limitToArea) {
        d.x = std::clamp(d.x, std::min(areaMin.x, areaMax.x), std::max(areaMin.x, areaMax.x));
        d.z = std::clamp(d.z, std::min(areaMin.y, areaMax.y), std::max(areaMin.y, areaMax.y));
    }
    m_destination = d;
    m_hasPath = true;
    // Set here so the distance is already right before the next update.
    m_remaining = planarDistance();
    return true;
}

void NavMeshAgent::ResetPath()
{
    // m_velocity is kept, so update brakes the agent to rest instead of halting it dead.
    m_hasPath = false;
    m_remaining = 0.0f;
}

float NavMeshAgent::planarDistance() const
{
    return glm::length(flat(m_destination - transform()->position()));
}

void NavMeshAgent::update()
{
    float dt = Time::deltaTime();
    if (dt <= 0.0f)
        return;
    if (!m_hasPath || m_stopped) {
        brake(dt);
        return;
    }
    Transform* t = transform();
    glm::vec3 pos = t->position();
    glm::vec3 to = flat(m_destination - pos);
    float dist = glm::length(to);
    float toStop = dist - stoppingDistance;
    // The path stays set on arrival; capping m_remaining keeps it from exceeding stoppingDistance
    // by the slop.
    if (toStop <= kArriveSlop) {
        m_velocity = glm::vec3(0.0f);
        m_remaining = std::min(dist, stoppingDistance);
        return;
    }
    // With acceleration 8 and 1 unit left, the speed cap below is sqrt(16) = 4.
    glm::vec3 dir = to / dist;
    // Brake so as to halt at the stopping point: v² = 2·a·d.
    float wanted = std::min(speed, std::sqrt(2.0f * acceleration * toStop));
    glm::vec3 change = dir * wanted - m_velocity;
    // Limits the whole velocity change, so changing direction uses up acceleration too.
    float maxChange = acceleration * dt;
    if (float length = glm::length(change); length > maxChange)
        change *= maxChange / length;
    m_velocity += change;
    glm::vec3 step = m_velocity * dt;
    glm::vec3 next = pos + step;
    float nextDist = glm::length(flat(m_destination - next));
    // Measures progress along dir, because leftover sideways velocity adds length to the step but
    // brings the agent no nearer.
    if (glm::dot(step, dir) >= toStop || nextDist - stoppingDistance <= kArriveSlop) {
        // The step reaches the stopping point: end there rather than overshoot.
        if (glm::dot(step, dir) >= toStop)
            next = pos + dir * toStop;
        m_velocity = glm::vec3(0.0f);
        t->setPosition(next);
        m_remaining = std::min(glm::length(flat(m_destination - next)), stoppingDistance);
    } else {
        t->setPosition(next);
        m_remaining = nextDist;
    }
    turnToward(dir, dt);
}

void NavMeshAgent::brake(float dt)
{
    float speedNow = glm::length(m_velocity);
    if (speedNow <= 0.0f)
        return;
    // Scaling keeps the direction: speed 3, acceleration 8 and dt 0.25 leave speed 1.
    float slower = std::max(0.0f, speedNow - acceleration * dt);
    m_velocity *= slower / speedNow;
    transform()->translate(m_velocity * dt);
    if (m_hasPath)
        m_remaining = planarDistance();
}

void NavMeshAgent::turnToward(const glm::vec3& heading, float dt)
{
    Transform* t = transform();
    glm::vec3 facing = flat(t->forward());
    // An object looking straight up or down has no yaw to turn.
    if (glm::dot(facing, facing) < 1e-12f)
        return;
    // The remainder picks the shorter way round: heading 170° and facing -170° give -20°, not
    // 340°.
    float delta =
        std::remainder(std::atan2(heading.x, heading.z) - std::atan2(facing.x, facing.z), 2.0f * glm::pi<float>());
    // A negative angularSpeed counts as 0, which keeps the clamp bounds ordered.
    float limit = glm::radians(std::max(0.0f, angularSpeed)) * dt;
    delta = std::clamp(delta, -limit, limit);
    if (delta != 0.0f)
        t->rotate({0.0f, 1.0f, 0.0f}, glm::degrees(delta));
}

void NavMeshAgent::describe(TypeBuilder<NavMeshAgent>& type)
{
    type.field("speed", &NavMeshAgent::speed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("limitToArea", &NavMeshAgent::limitToArea)
        .field("areaMin", &NavMeshAgent::areaMin)
        .field("areaMax", &NavMeshAgent::areaMax)
        .method("ResetPath", &NavMeshAgent::ResetPath);
}

void registerNavTypes()
{
    // Makes repeated calls harmless.
    if (TypeRegistry::of<NavMeshAgent>())
        return;
    registerCoreTypes();
    TypeRegistry::add<NavMeshAgent>("NavMeshAgent");
}

} // namespace engine
