// A walker on flat, open ground: it heads straight for its destination, speeding up and braking
// within its acceleration, stops once within the stopping distance and turns its object toward the
// way it is going at a limited rate. Its height never changes: the ground is the plane it stands on.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistryFwd.h"

namespace engine {

class NavMeshAgent : public Component {
public:
    static void describe(TypeBuilder<NavMeshAgent>& type);

    /// Top speed, units per second.
    float speed = 3.5f;
    /// Speeding up and braking, units per second squared.
    float acceleration = 8.0f;
    /// Turning rate, degrees per second.
    float angularSpeed = 120.0f;
    /// The agent stops this close to its destination.
    float stoppingDistance = 0.0f;
    /// With limitToArea, destinations are clamped into the rectangle areaMin..areaMax (x, z).
    bool limitToArea = false;
    glm::vec2 areaMin{0.0f};
    glm::vec2 areaMax{0.0f};

    /// Sets out for `target` (on the agent's ground plane, clamped into the area); false, with a logged
    /// error, for a point that is not finite.
    bool SetDestination(const glm::vec3& target);
    /// The current destination as the agent walks to it (its own height, clamped).
    const glm::vec3& destination() const { return m_destination; }
    /// Forgets the destination; the agent brakes to a halt.
    void ResetPath();

    /// Distance along the path to the destination as of the latest move; 0 without a path.
    float remainingDistance() const { return m_remaining; }
    bool hasPath() const { return m_hasPath; }
    /// A stopped agent keeps its path but brakes and stays.
    bool isStopped() const { return m_stopped; }
    void setIsStopped(bool stopped) { m_stopped = stopped; }
    /// Current velocity in world space (horizontal).
    const glm::vec3& velocity() const { return m_velocity; }
    /// Has a path and stands within the stopping distance of its end.
    bool arrived() const { return m_hasPath && m_remaining <= stoppingDistance; }

    void update() override;

private:
    void brake(float dt);
    void turnToward(const glm::vec3& heading, float dt);
    float planarDistance() const;

    glm::vec3 m_destination{0.0f};
    glm::vec3 m_velocity{0.0f};
    float m_remaining = 0.0f;
    bool m_hasPath = false;
    bool m_stopped = false;
};

/// Registers NavMeshAgent with the type registry. Safe to call more than once.
void registerNavTypes();

} // namespace engine
