// Animates scenery by proximity: every registered object stands between a displaced start pose and
// the pose it had when registered, according to its distance from the effector plus `effect`. Near
// objects stand at their origin, far ones at the start pose (sunk and turned by default), and a band
// in between blends the two through easing curves. Driving `effect` sweeps that band over the scene.
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/EasingFunction.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistryFwd.h"

class TransformEffector : public engine::Component {
public:
    using Ease = engine::EasingFunction::Ease;

    /// At creation, collect the objects tagged `objTag` instead of using the authored list.
    bool useTag = false;
    std::string objTag = "Untagged";
    /// With `useTag`, collect only objects with a mesh renderer that are active in the hierarchy.
    bool checkRenderer = false;
    /// The registered objects.
    std::vector<engine::Ref<engine::Transform>> transformList;
    /// Distance (after adding `effect`) at and below which an object stands at its origin.
    float distanceStart = 0.1f;
    /// Distance at and above which an object stands at its start pose; greater than `distanceStart`.
    float distanceEnd = 10.0f;
    /// Swaps near and far.
    bool invertEffect = false;
    /// Added to every object's distance; driven by the scene's animations.
    float effect = 0.0f;
    /// Exponent applied to the normalised distance.
    float effectHardness = 1.0f;
    /// Editor display of the band; no effect at run time.
    bool debugDrawRange = false;
    int drawCount = 10;
    float drawOpacity = 0.7f;

    bool locationEnabled = true;
    /// Start position = origin + this.
    glm::vec3 startLocationOffset{0.0f, -7.0f, 0.0f};
    /// Adds a per-object random offset (fixed for the object's life) to the start position.
    bool locationRandom = true;
    glm::vec3 startLocationRandom{0.0f};
    Ease locationEaseType = Ease::Linear;
    /// Lets the start position bob.
    bool floatAnimation = false;
    float floatSpeed = 0.5f;
    float floatRange = 0.5f;
    glm::vec3 floatDir{0.0f, 1.0f, 0.0f};

    bool rotationEnabled = true;
    /// Start Euler angles (degrees) = origin + this.
    glm::vec3 startRotationOffset{0.0f, 180.0f, 0.0f};
    bool rotationRandom = true;
    glm::vec3 startRotationRandom{0.0f};
    Ease rotationEaseType = Ease::Linear;

    bool scaleEnabled = false;
    /// Start scale as a fraction of the origin scale.
    float startScale = 0.0f;
    /// One easing per axis instead of `scaleEaseType` for all three.
    bool scaleEaseSeparate = false;
    Ease scaleEaseType = Ease::Linear;
    Ease scaleXEaseType = Ease::Linear;
    Ease scaleYEaseType = Ease::Linear;
    Ease scaleZEaseType = Ease::Linear;

    /// Origin world positions, world Euler angles and local scales, parallel to `transformList`.
    std::vector<glm::vec3> originLocationList;
    std::vector<glm::vec3> originRotationsList;
    std::vector<glm::vec3> originScalesList;
    /// The three channel switches as last applied.
    bool originLocationEnabled = true;
    bool originRotationEnabled = true;
    bool originScaleEnabled = false;

    /// The template fields: the settings above, by their own names.
    static void describe(engine::TypeBuilder<TransformEffector>& type);

    /// Registers `transform` with its current pose as its origin (nothing for nullptr).
    void AddList(engine::Transform* transform);
    /// Unregisters `transform`; callers restore its origin pose first so the entries found are its own.
    void RemoveList(engine::Transform* transform);
    /// Forgets every registration.
    void ClearList();
    /// Builds the registration: the tag search, or the origins of the authored list.
    void StoreTransformValues();
    /// Puts every registered object that still exists back to its origin pose.
    void ResetToDefault();

    /// The position channel: between the (randomised, bobbing) start position and the origin.
    glm::vec3 TransformLocation(const glm::vec3& origin_pos, float factor, int seed) const;
    /// The rotation channel, per Euler component in degrees, without wrapping.
    glm::vec3 TransformRotation(const glm::vec3& origin_rot, float factor, int seed) const;
    /// The scale channel: from `startScale` of the origin scale to the origin scale.
    glm::vec3 TransformScale(const glm::vec3& origin_scale, float factor) const;
    /// `value` limited to fromMin..fromMax, normalised to 0..1, then scaled to toMin..toMax.
    static float Remap(float value, float fromMin, float fromMax, float toMin, float toMax);

    void awake() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

private:
    // Factor 1 stands at the origin, 0 at the start pose.
    float FactorAt(float distance) const;
};
