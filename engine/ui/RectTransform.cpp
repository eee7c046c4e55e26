/*
 * Setters store anchors, pivot, position and size; applyLayout resolves them against a parent
 * rectangle into m_rect and the local position, which the world-space queries then read. After a
 * setter, those results stay as they were until the next applyLayout.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {
// Setting an equal value does not count as a change, so layout can rewrite the same settings each
// time without bumping UiChanges.
template <typename T> void assign(T& slot, const T& value)
{
    if (slot != value) {
        slot = value;
        UiChanges::bump();
    }
}
} // namespace

void RectTransform::setAnchorMin(const glm::vec2& v)
{
    assign(m_anchorMin, v);
}
void RectTransform::setAnchorMax(const glm::vec2& v)
{
    assign(m_anchorMax, v);
}
void RectTransform::setPivot(const glm::vec2& v)
{
    assign(m_pivot, v);
}
void RectTransform::setAnchoredPosition(const glm::vec2& v)
{
    assign(m_anchoredPosition, v);
}
void RectTransform::setSizeDelta(const glm::vec2& v)
{
    assign(m_sizeDelta, v);
}

// With no offset and no extra size the rectangle equals the parent's for any pivot, so the pivot
// is left alone.
void RectTransform::stretchToParent()
{
    setAnchorMin({0, 0});
    setAnchorMax({1, 1});
    setAnchoredPosition({0, 0});
    setSizeDelta({0, 0});
}

void RectTransform::applyLayout(const Rect& parentRect)
{
    glm::vec2 lo = parentRect.min() + m_anchorMin * parentRect.size();
    glm::vec2 hi = parentRect.min() + m_anchorMax * parentRect.size();
    glm::vec2 size = hi - lo + m_sizeDelta;
    glm::vec2 pivotAt = lo + (hi - lo) * m_pivot + m_anchoredPosition;
    // The rectangle is stored relative to the pivot, which is the local origin. In a parent from 0
    // to 400, anchors 0.25 and 0.75, delta -20 and pivot 0.5 give size 180, pivot at 200 and a
    // rectangle from -90 to 90.
    Rect own{-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
    if (!(own == m_rect)) {
        m_rect = own;
        UiChanges::bump();
    }
    glm::vec3 position(pivotAt, localPosition().z);
    // Only a real move touches the transform, so an unchanged layout leaves every change count alone.
    if (position != localPosition())
        setLocalPosition(position);
}

std::array<glm::vec2, 4> RectTransform::worldCorners() const
{
    const glm::mat4& m = localToWorld();
    auto at = [&](float x, float y) { return glm::vec2(m * glm::vec4(x, y, 0, 1)); };
    glm::vec2 lo = m_rect.min(), hi = m_rect.max();
    // Order: lower left, upper left, upper right, lower right.
    return {at(lo.x, lo.y), at(lo.x, hi.y), at(hi.x, hi.y), at(hi.x, lo.y)};
}

// The upright box around the corners, so a rotated rectangle yields a larger one: a 10 by 10
// square turned by 45 degrees gives about 14.1 each way.
Rect RectTransform::worldRect() const
{
    auto c = worldCorners();
    glm::vec2 lo = c[0], hi = c[0];
    for (const auto& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect::fromMinMax(lo, hi);
}

// A null transform, a missing parent and a parent that is no RectTransform all give a default
// Rect.
Rect parentRectOf(const Transform* t)
{
    if (const auto* p = t ? dynamic_cast<const RectTransform*>(t->parent()) : nullptr)
        return p->rect();
    return {};
}

// Registered through the setters, so that values set this way also report their changes.
void RectTransform::describe(TypeBuilder<RectTransform>& type)
{
    type.base<Transform>()
        .property("anchorMin", &RectTransform::setAnchorMin)
        .property("anchorMax", &RectTransform::setAnchorMax)
        .property("pivot", &RectTransform::setPivot)
        .property("anchoredPosition", &RectTransform::setAnchoredPosition)
        .property("sizeDelta", &RectTransform::setSizeDelta);
}

} // namespace engine
