/*
 * Turns collider settings and the object's transform into world-space shapes, and tells the
 * physics service when a collider comes and goes. Shape setters store a value and bump two
 * counters, which Physics::sync() compares to decide which cached shapes to rebuild through
 * worldShape(). Spheres and capsules share one swept-sphere form; boxes have their own.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"

namespace engine {
namespace {

std::uint64_t g_anyShapeChangeCount = 0;

float largest(const glm::vec3& v)
{
    return std::max({v.x, v.y, v.z});
}

// Returns a reference, so the fallback is a static string that outlives the call.
const std::string& ownerName(const Component& c)
{
    static const std::string none = "(no object)";
    return c.gameObject() ? c.gameObject()->name() : none;
}

} // namespace

// Uses forget() rather than remove(): the derived shape is already destroyed here, so contacts end
// without exit calls to listeners.
Collider::~Collider()
{
    if (m_proxy >= 0)
        Physics::get().forget(this);
}

std::uint64_t Collider::anyShapeChangeCount()
{
    return g_anyShapeChangeCount;
}

// The global count lets sync() skip a pass when nothing changed; the per-collider version then
// shows which shape is stale. A setter that left this out would keep queries on the old shape.
void Collider::shapeChanged()
{
    ++m_shapeVersion;
    ++g_anyShapeChangeCount;
}

void Collider::setCenter(glm::vec3 center)
{
    m_center = center;
    shapeChanged();
}

void Collider::onEnable()
{
    Physics::get().add(this);
}

void Collider::onDisable()
{
    Physics::get().remove(this);
}

void SphereCollider::setRadius(float radius)
{
    GROVE_CHECK_OR_RETURN(radius >= 0.0f, , "SphereCollider on \"", ownerName(*this),
                          "\": radius must be 0 or more, got ", radius);
    m_radius = radius;
    shapeChanged();
}

WorldShape SphereCollider::worldShape() const
{
    const Transform* t = transform();
    glm::vec3 c = t->transformPoint(center());
    WorldShape s;
    s.kind = WorldShape::Kind::Capsule;
    // Both ends coincide, which makes the capsule a sphere. Radius 0.5 under scale (1, -3, 2)
    // gives 1.5; abs keeps a mirrored axis from being passed over.
    s.capsule = {c, c, m_radius * largest(glm::abs(t->lossyScale()))};
    return s;
}

void BoxCollider::setSize(glm::vec3 size)
{
    GROVE_CHECK_OR_RETURN(size.x >= 0.0f && size.y >= 0.0f && size.z >= 0.0f, , "BoxCollider on \"", ownerName(*this),
                          "\": size must be 0 or more on every axis, got (", size.x, ", ", size.y, ", ", size.z, ")");
    m_size = size;
    shapeChanged();
}

WorldShape BoxCollider::worldShape() const
{
    const Transform* t = transform();
    WorldShape s;
    s.kind = WorldShape::Kind::Box;
    s.box = {t->transformPoint(center()), t->rotation(), 0.5f * m_size * glm::abs(t->lossyScale())};
    return s;
}

void CapsuleCollider::setDirection(int axis)
{
    // worldShape() uses the axis as a vector index, so a value outside 0 to 2 would read past the
    // scale.
    GROVE_CHECK_OR_RETURN(axis >= 0 && axis <= 2, , "CapsuleCollider on \"", ownerName(*this),
                          "\": direction must be 0 (X), 1 (Y) or 2 (Z), got ", axis);
    m_direction = axis;
    shapeChanged();
}

void CapsuleCollider::setRadius(float radius)
{
    GROVE_CHECK_OR_RETURN(radius >= 0.0f, , "CapsuleCollider on \"", ownerName(*this),
                          "\": radius must be 0 or more, got ", radius);
    m_radius = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height)
{
    GROVE_CHECK_OR_RETURN(height >= 0.0f, , "CapsuleCollider on \"", ownerName(*this),
                          "\": height must be 0 or more, got ", height);
    m_height = height;
    shapeChanged();
}

WorldShape CapsuleCollider::worldShape() const
{
    const Transform* t = transform();
    glm::vec3 scale = glm::abs(t->lossyScale());
    int i = m_direction;
    // The two axes across the capsule set its thickness: radius 0.5, height 2 and scale (1, 3, 2)
    // along Y give radius 1.
    float radius = m_radius * std::max(scale[(i + 1) % 3], scale[(i + 2) % 3]);
    // Height includes the caps, so the radius comes off: 0.5 * 2 * 3 - 1 = 2 to each side. With
    // scale (4, 1, 1) it would be 1 - 2, clamped to 0, a sphere.
    float halfSegment = std::max(0.0f, 0.5f * m_height * scale[i] - radius);
    glm::vec3 axis{0.0f};
    axis[i] = 1.0f;
    glm::vec3 c = t->transformPoint(center());
    glm::vec3 along = t->rotation() * axis * halfSegment;
    WorldShape s;
    s.kind = WorldShape::Kind::Capsule;
    s.capsule = {c - along, c + along, radius};
    return s;
}

void Collider::describe(TypeBuilder<Collider>& type)
{
    type.property("isTrigger", &Collider::setIsTrigger).property("center", &Collider::setCenter);
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& type)
{
    type.base<Collider>().property("radius", &SphereCollider::setRadius);
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& type)
{
    type.base<Collider>().property("size", &BoxCollider::setSize);
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& type)
{
    type.base<Collider>()
        .property("radius", &CapsuleCollider::setRadius)
        .property("height", &CapsuleCollider::setHeight)
        .property("direction", &CapsuleCollider::setDirection);
}

} // namespace engine
