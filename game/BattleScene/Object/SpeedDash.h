// Drives a dash-trail shader: the followed object's position and a point trailing it, in world space,
// handed to the renderers' materials as "_CurPos" and "_PrePos". A step too small (standing) or too
// large (a jump) starts the trail afresh at the object.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistryFwd.h"
#include "engine/render/MeshRenderer.h"

class SpeedDash : public engine::Component {
public:
    static void describe(engine::TypeBuilder<SpeedDash>& type);

    /// The object whose motion leaves the trail (template setting).
    engine::Ref<engine::Transform> MotionTarget;
    /// How fast the trailing point catches up, per second (template setting).
    float followSpeed = 5.0f;
    /// Steps below this reset the trail (template setting).
    float SafeDistanceMin = 0.1f;
    /// Steps above this reset the trail (template setting).
    float SafeDistanceMax = 3.0f;
    /// The renderers whose materials get the two points (template setting).
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    glm::vec3 prePos{0.0f};
    glm::vec3 curPos{0.0f};

    void start() override;
    void update() override;
};
