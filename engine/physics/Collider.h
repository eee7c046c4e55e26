// Colliders: shapes on an object, on the object's layer, that the physics queries find and that make
// trigger contacts. A collider takes part while it is enabled on an active object, and nothing else.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistryFwd.h"
#include "engine/physics/Geometry.h"

namespace engine {

class Collider : public Component {
public:
    static void describe(TypeBuilder<Collider>& type);

    ~Collider() override;

    /// A trigger makes contacts with whatever it touches; two solid colliders make none (no bodies are
    /// simulated). Queries find both kinds.
    bool isTrigger() const { return m_isTrigger; }
    void setIsTrigger(bool trigger) { m_isTrigger = trigger; }
    /// The shape's centre in the object's local space.
    const glm::vec3& center() const { return m_center; }
    void setCenter(glm::vec3 center);

    /// The shape in world space for the object's current placement.
    virtual WorldShape worldShape() const = 0;
    /// Bumped whenever a shape setting changes, so cached world shapes know to refresh.
    std::uint32_t shapeVersion() const { return m_shapeVersion; }
    /// Bumped whenever any collider's shape setting changes.
    static std::uint64_t anyShapeChangeCount();

    void onEnable() override;
    void onDisable() override;

protected:
    void shapeChanged();

private:
    friend class Physics;
    glm::vec3 m_center{0.0f};
    std::uint32_t m_shapeVersion = 0;
    std::int32_t m_proxy = -1; // the physics service's slot while registered
    bool m_isTrigger = false;
};

class SphereCollider : public Collider {
public:
    static void describe(TypeBuilder<SphereCollider>& type);

    float radius() const { return m_radius; }
    /// Local radius; the world radius scales with the object's largest scale axis.
    void setRadius(float radius);
    WorldShape worldShape() const override;

private:
    float m_radius = 0.5f;
};

class BoxCollider : public Collider {
public:
    static void describe(TypeBuilder<BoxCollider>& type);

    /// Full edge lengths in local space.
    const glm::vec3& size() const { return m_size; }
    void setSize(glm::vec3 size);
    WorldShape worldShape() const override;

private:
    glm::vec3 m_size{1.0f};
};

class CapsuleCollider : public Collider {
public:
    static void describe(TypeBuilder<CapsuleCollider>& type);

    /// The local axis the capsule runs along: 0 = X, 1 = Y, 2 = Z.
    int direction() const { return m_direction; }
    void setDirection(int axis);
    float radius() const { return m_radius; }
    void setRadius(float radius);
    /// End to end, caps included; a height below twice the radius makes a sphere.
    float height() const { return m_height; }
    void setHeight(float height);
    WorldShape worldShape() const override;

private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};

} // namespace engine
