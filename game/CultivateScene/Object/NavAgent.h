// A walker's navigation agent on the flat ground of a cultivation scene: it walks straight to its
// destination at `speed`, turning to face the way it goes, and stops there. The scenes have no
// obstacles in their walkways, so no path search is needed.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistryFwd.h"

class NavAgent : public engine::Component {
public:
    static void describe(engine::TypeBuilder<NavAgent>& type);

    /// Walking speed, units per second.
    float speed = 1.5f;
    /// Turning speed, degrees per second.
    float angularSpeed = 360.0f;
    /// The walk ends this close to the destination.
    float stoppingDistance = 0.05f;

    /// Starts walking to `target` (world space).
    void SetDestination(const glm::vec3& target);
    /// True from the first SetDestination on.
    bool hasPath() const { return m_hasPath; }
    const glm::vec3& destination() const { return m_destination; }
    /// Ground distance left to the destination; 0 without one.
    float remainingDistance() const;

    void update() override;

private:
    glm::vec3 m_destination{0.0f};
    bool m_hasPath = false;
};
