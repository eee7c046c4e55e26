// Everything a frame is drawn from, gathered from the scene once when the frame begins: the walk reads
// only this, and the backends only the lighting in it.
#pragma once

#include <optional>
#include <tuple>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"

namespace engine {

class MeshRenderer;

/// What lights every camera pass of a frame.
struct FrameLighting {
    /// None: no light, no shadow.
    std::optional<SunLight> sun;
    EnvironmentSettings environment;
    /// Material's global shader parameters.
    ShaderParameters globals;

    auto fields() const { return std::tie(sun, environment, globals); }
    friend bool operator==(const FrameLighting& a, const FrameLighting& b) { return a.fields() == b.fields(); }
};

struct FrameInput {
    /// The camera passes in drawing order.
    std::vector<Camera::Pass> cameras;
    /// The pass the sun's shadow is fitted to (else the first).
    const Camera* mainCamera = nullptr;
    /// The enabled renderers, in the order they were enabled.
    std::vector<MeshRenderer*> renderers;
    FrameLighting lighting;

    /// The scene as it stands.
    static FrameInput gather();
};

} // namespace engine
