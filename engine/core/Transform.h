// Placement in the hierarchy: parent, children, local position/rotation/scale and the world matrix.
#pragma once

#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistryFwd.h"

namespace engine {

class Transform : public Component {
public:
    static void describe(TypeBuilder<Transform>& type);

    Transform() = default;

    Transform* parent() const { return m_parent; }
    /// Reparents (nullptr: to the scene root). keepWorld keeps the world placement, else the local one.
    void setParent(Transform* parent, bool keepWorld = true);
    int childCount() const;
    Transform* child(int index) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling();
    /// Finds a descendant by a slash-separated path of names ("Body/Head").
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform* ancestor) const;
    Transform* root();

    const glm::vec3& localPosition() const { return m_localPosition; }
    const glm::quat& localRotation() const { return m_localRotation; }
    const glm::vec3& localScale() const { return m_localScale; }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& q);
    void setLocalScale(const glm::vec3& s);
    /// Euler angles in degrees, applied Z, then X, then Y (yaw last).
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    void setPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void setRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    /// The world scale, ignoring rotation and skew.
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    void translate(const glm::vec3& delta) { setPosition(position() + delta); }
    /// Rotates about the world axis through this object's origin.
    void rotate(const glm::vec3& axis, float degrees);
    /// Turns forward toward `target` (in world space), keeping `worldUp` up.
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    const glm::mat4& localToWorld() const;
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    glm::vec3 transformPoint(const glm::vec3& p) const { return glm::vec3(localToWorld() * glm::vec4(p, 1)); }
    glm::vec3 inverseTransformPoint(const glm::vec3& p) const { return glm::vec3(worldToLocal() * glm::vec4(p, 1)); }

    /// Bumped whenever this transform's world matrix may have changed (for caches such as batching).
    std::uint64_t changeCount() const { return m_changeCount; }
    /// Bumped whenever any transform's world matrix may have changed: lets a cache skip its scan.
    static std::uint64_t anyChangeCount();

    static glm::quat eulerToQuat(const glm::vec3& degrees);
    static glm::vec3 quatToEuler(const glm::quat& q);

private:
    friend class GameObject;
    friend class Scene;
    friend class World;
    friend struct TemplateBuilder;
    void markDirty();

    Transform* m_parent = nullptr;
    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};
    mutable glm::mat4 m_localToWorld{1.0f};
    mutable bool m_dirty = true;
    std::uint64_t m_changeCount = 0;
};

} // namespace engine
