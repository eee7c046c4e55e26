// The sun: a directional light shining along its transform's forward, with a soft shadow.
#pragma once

#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistryFwd.h"

namespace engine {

/// What a frame reads of the sun.
struct SunLight {
    /// The direction the light travels (world space, unit length).
    glm::vec3 direction{0.0f, -1.0f, 0.0f};
    glm::vec4 color{1.0f};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.7f;

    auto fields() const { return std::tie(direction, color, intensity, shadows, shadowStrength); }
    friend bool operator==(const SunLight& a, const SunLight& b) { return a.fields() == b.fields(); }
};

class Light : public Component {
public:
    static void describe(TypeBuilder<Light>& type);

    glm::vec4 color{1.0f, 0.95f, 0.85f, 1.0f};
    float intensity = 1.0f;
    bool shadows = true;
    /// How dark a full shadow is: 0 none, 1 no sunlight at all.
    float shadowStrength = 0.7f;

    /// The direction the light travels (world space).
    glm::vec3 direction() const;

    /// This light as a frame reads it.
    SunLight sunLight() const;

    /// The first enabled light, or nullptr.
    static Light* sun();

    void onEnable() override;
    void onDisable() override;
};

/// Scene-wide lighting and sky: a gradient sky, hemisphere ambient light, distance fog and the shadow range.
struct EnvironmentSettings {
    glm::vec4 skyTop{0.47f, 0.67f, 0.90f, 1.0f};
    glm::vec4 skyHorizon{0.99f, 0.87f, 0.76f, 1.0f};
    glm::vec4 skyBottom{0.80f, 0.78f, 0.72f, 1.0f};
    glm::vec4 ambientSky{0.62f, 0.70f, 0.85f, 1.0f};
    glm::vec4 ambientGround{0.55f, 0.48f, 0.40f, 1.0f};
    float ambientIntensity = 0.55f;
    bool fog = true;
    glm::vec4 fogColor{0.96f, 0.88f, 0.80f, 1.0f};
    float fogStart = 25.0f;
    float fogEnd = 90.0f;
    /// Shadows are drawn for casters within this distance of the camera.
    float shadowDistance = 40.0f;

    auto fields() const
    {
        return std::tie(skyTop, skyHorizon, skyBottom, ambientSky, ambientGround, ambientIntensity, fog, fogColor,
                        fogStart, fogEnd, shadowDistance);
    }
    friend bool operator==(const EnvironmentSettings& a, const EnvironmentSettings& b)
    {
        return a.fields() == b.fields();
    }
};

/// The scene's environment settings; the first enabled one applies, defaults otherwise.
class Environment : public Component, public EnvironmentSettings {
public:
    static void describe(TypeBuilder<Environment>& type);

    static const EnvironmentSettings& current();

    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
