// The battle camera: follows its target at an offset in the target's frame, closing a fixed share of
// the gap each frame; its rotation stays as authored.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistryFwd.h"

class CameraMove : public engine::Component {
public:
    static void describe(engine::TypeBuilder<CameraMove>& type);

    /// What the camera follows; nothing is followed while it is absent.
    engine::Ref<engine::Transform> target;
    /// Offset in the target's frame: x to its right, y straight up, z along its forward (template setting).
    glm::vec3 offsetPos{0.0f};
    /// Smoothing rate: the share of the gap closed per second (template setting).
    float moveSpeed = 5.0f;
    /// The goal position of this frame.
    glm::vec3 targetPos{0.0f};

    void SetTarget(engine::Transform* player) { target = player; }

    void lateUpdate() override;
};
