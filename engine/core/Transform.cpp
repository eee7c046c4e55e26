/*
 * Keeps an object's local position, rotation and scale and derives its world placement from them
 * through the parent chain. The local setters store a value and call markDirty, which flags the
 * whole subtree; localToWorld rebuilds a flagged matrix when it is next asked for. World setters
 * convert into the parent's space and go through the local ones, so they reach markDirty too.
 * Reparenting moves the owning pointer between a parent object's child list and the scene's roots,
 * then restores or recomputes the placement.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {
namespace {

std::uint64_t g_anyChangeCount = 0;

// Maps an angle into [0, 360): -90 stays -90 after fmod and becomes 270, and 725 becomes 5.
float wrapDegrees(float d)
{
    d = std::fmod(d, 360.0f);
    if (d < 0.0f)
        d += 360.0f;
    // fmod can leave 360 after the addition of a tiny negative value.
    return d >= 360.0f ? 0.0f : d;
}

} // namespace

glm::quat Transform::eulerToQuat(const glm::vec3& degrees)
{
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first, so roll is applied before pitch and yaw last; quatToEuler
    // relies on this order.
    return qy * qx * qz;
}

glm::vec3 Transform::quatToEuler(const glm::quat& q)
{
    // m[col][row]; for R = Ry * Rx * Rz: m12 = -sin x, m10/m11 give z, m02/m22 give y.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin would return NaN.
    sx = sx > 1.0f ? 1.0f : (sx < -1.0f ? -1.0f : sx);
    float x = std::asin(sx);
    float y, z;
    // Near 90 degrees of pitch cos x vanishes, both atan2 pairs approach zero, and yaw and roll
    // turn about the same axis. With x = 90, y = 50, z = 20 the other branch returns y = 30, z =
    // 0.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return {wrapDegrees(d.x), wrapDegrees(d.y), wrapDegrees(d.z)};
}

int Transform::childCount() const
{
    return gameObject()->childCount();
}

Transform* Transform::child(int index) const
{
    return gameObject()->child(index)->transform();
}

bool Transform::isChildOf(const Transform* ancestor) const
{
    // The walk starts at this transform, so it counts as its own child here, and setParent thereby
    // also refuses to parent an object to itself.
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == ancestor)
            return true;
    return false;
}

Transform* Transform::root()
{
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return t;
}

// Takes one name per round and descends to the first child that bears it: "Body/Head" looks for
// Body here, then for Head below it. A missing name gives nullptr, and an empty path gives this
// transform.
Transform* Transform::find(std::string_view path) const
{
    const Transform* current = this;
    while (!path.empty() && current) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (int i = 0; i < current->childCount(); ++i)
            if (current->child(i)->gameObject()->name() == part) {
                next = current->child(i);
                break;
            }
        current = next;
    }
    return const_cast<Transform*>(current);
}

void Transform::setParent(Transform* parent, bool keepWorld)
{
    if (parent == m_parent)
        return;
    GROVE_CHECK_OR_RETURN(!parent || !parent->isChildOf(this), , "cannot parent \"", gameObject()->name(),
                          "\" under its own descendant \"", parent->gameObject()->name(), "\"");
    // Read the world placement while the old parent is still linked; after the move these calls
    // would answer for the new one.
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();

    GameObject* self = gameObject();
    Scene* scene = self->scene();
    // Holds the object while it is in neither list, so erasing its old slot does not delete it.
    std::unique_ptr<GameObject> owned;
    if (self->m_parent) {
        auto& siblings = self->m_parent->m_children;
        for (auto it = siblings.begin(); it != siblings.end(); ++it)
            if (it->get() == self) {
                owned = std::move(*it);
                siblings.erase(it);
                break;
            }
    } else {
        owned = scene->release(self);
    }
    if (parent) {
        GameObject* p = parent->gameObject();
        self->m_parent = p;
        self->m_scene = nullptr;
        m_parent = parent;
        p->m_children.push_back(std::move(owned));
    } else {
        // Unparented objects stay in the scene they were in.
        scene->adopt(std::move(owned));
    }
    if (keepWorld) {
        // These convert through m_parent, so they must run after the new link is set.
        setPosition(worldPos);
        setRotation(worldRot);
        glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.0f);
        setLocalScale(worldScale / parentScale);
    } else {
        markDirty();
    }
    self->updateActiveInHierarchy(parent ? parent->gameObject()->activeInHierarchy() : true);
}

int Transform::siblingIndex() const
{
    const GameObject* self = gameObject();
    if (!self->m_parent)
        return self->scene()->indexOf(self);
    const auto& siblings = self->m_parent->m_children;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == self)
            return int(i);
    return -1;
}

void Transform::setSiblingIndex(int index)
{
    GameObject* self = gameObject();
    if (!self->m_parent) {
        Scene* scene = self->scene();
        auto owned = scene->release(self);
        // Counted after the removal, so the index refers to the list without this object: moving A
        // of A, B, C to 2 gives B, C, A.
        int count = scene->rootCount();
        scene->adopt(std::move(owned), index < 0 ? 0 : (index > count ? count : index));
        return;
    }
    auto& siblings = self->m_parent->m_children;
    int from = siblingIndex();
    auto owned = std::move(siblings[std::size_t(from)]);
    siblings.erase(siblings.begin() + from);
    int count = int(siblings.size());
    index = index < 0 ? 0 : (index > count ? count : index);
    siblings.insert(siblings.begin() + index, std::move(owned));
    // Sibling order is draw order for the UI.
    ++m_changeCount;
}

void Transform::setAsLastSibling()
{
    setSiblingIndex(1 << 30);
}

void Transform::setAsFirstSibling()
{
    setSiblingIndex(0);
}

std::uint64_t Transform::anyChangeCount()
{
    return g_anyChangeCount;
}

void Transform::markDirty()
{
    m_dirty = true;
    ++m_changeCount;
    ++g_anyChangeCount;
    GameObject* self = gameObject();
    if (!self)
        return;
    // Children are visited even when they are already dirty, so their change counts rise on each
    // call.
    for (const auto& c : self->m_children)
        c->transform()->markDirty();
}

void Transform::setLocalPosition(const glm::vec3& p)
{
    m_localPosition = p;
    markDirty();
}

void Transform::setLocalRotation(const glm::quat& q)
{
    // Unit length keeps the rotation part of the matrix free of scaling.
    m_localRotation = glm::normalize(q);
    markDirty();
}

void Transform::setLocalScale(const glm::vec3& s)
{
    m_localScale = s;
    markDirty();
}

glm::vec3 Transform::localEulerAngles() const
{
    return quatToEuler(m_localRotation);
}

void Transform::setLocalEulerAngles(const glm::vec3& degrees)
{
    setLocalRotation(eulerToQuat(degrees));
}

const glm::mat4& Transform::localToWorld() const
{
    // A dirty parent is rebuilt first by the recursion, so a clean matrix here rests on clean
    // ancestors.
    if (m_dirty) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                          glm::scale(glm::mat4(1.0f), m_localScale);
        m_localToWorld = m_parent ? m_parent->localToWorld() * local : local;
        m_dirty = false;
    }
    return m_localToWorld;
}

glm::vec3 Transform::position() const
{
    return glm::vec3(localToWorld()[3]);
}

void Transform::setPosition(const glm::vec3& p)
{
    setLocalPosition(m_parent ? glm::vec3(m_parent->worldToLocal() * glm::vec4(p, 1.0f)) : p);
}

glm::quat Transform::rotation() const
{
    return m_parent ? glm::normalize(m_parent->rotation() * m_localRotation) : m_localRotation;
}

void Transform::setRotation(const glm::quat& q)
{
    // Solves parent * local = q for the local rotation.
    setLocalRotation(m_parent ? glm::inverse(m_parent->rotation()) * q : q);
}

glm::vec3 Transform::eulerAngles() const
{
    return quatToEuler(rotation());
}

void Transform::setEulerAngles(const glm::vec3& degrees)
{
    setRotation(eulerToQuat(degrees));
}

glm::vec3 Transform::lossyScale() const
{
    return m_parent ? m_parent->lossyScale() * m_localScale : m_localScale;
}

void Transform::rotate(const glm::vec3& axis, float degrees)
{
    // Multiplying from the left turns about the world axis; from the right it would be the
    // object's own axis.
    setRotation(glm::angleAxis(glm::radians(degrees), glm::normalize(axis)) * rotation());
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp)
{
    glm::vec3 dir = target - position();
    if (glm::dot(dir, dir) < 1e-12f)
        return;
    // glm's quatLookAt looks down -Z; our forward is +Z.
    setRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

void Transform::describe(TypeBuilder<Transform>& type)
{
    // Despite the plain names these are local values, with rotation in Euler degrees; using the
    // setters makes loaded values pass markDirty.
    type.property("position", &Transform::setLocalPosition)
        .property("rotation", &Transform::setLocalEulerAngles)
        .property("scale", &Transform::setLocalScale);
}

} // namespace engine
