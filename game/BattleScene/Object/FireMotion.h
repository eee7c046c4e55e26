// Drives a trail shader: a point lagging behind the object's position, handed with the position to the
// renderers' materials as "_PrePos" and "_CurPos" in the object's own space, while the two stay within
// `safeDistance` of each other.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistryFwd.h"
#include "engine/render/MeshRenderer.h"

class FireMotion : public engine::Component {
public:
    static void describe(engine::TypeBuilder<FireMotion>& type);

    /// The renderers whose materials get the two points (template setting).
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    /// How fast the lagging point catches up, per second (template setting).
    float revelspeed = 3.0f;
    /// At and beyond this gap the materials are left alone (template setting).
    float safeDistance = 1.0f;
    glm::vec3 prePos{0.0f};
    glm::vec3 curPos{0.0f};

    void start() override;
    void update() override;
};
