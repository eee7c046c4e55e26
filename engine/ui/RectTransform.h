// RectTransform: a transform that places a rectangle inside its parent's rectangle by anchors
// (fractions of the parent), a pivot (fraction of itself), an anchored position and a size delta.
// Canvases run the layout; setters only record the change.
#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistryFwd.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class RectTransform : public Transform {
public:
    static void describe(TypeBuilder<RectTransform>& type);

    const glm::vec2& anchorMin() const { return m_anchorMin; }
    const glm::vec2& anchorMax() const { return m_anchorMax; }
    const glm::vec2& pivot() const { return m_pivot; }
    /// The pivot's offset from the anchor reference point (anchors' pivot-weighted point).
    const glm::vec2& anchoredPosition() const { return m_anchoredPosition; }
    /// Size minus the anchors' span of the parent: with anchors together it is the size itself.
    const glm::vec2& sizeDelta() const { return m_sizeDelta; }

    void setAnchorMin(const glm::vec2& v);
    void setAnchorMax(const glm::vec2& v);
    void setPivot(const glm::vec2& v);
    void setAnchoredPosition(const glm::vec2& v);
    void setSizeDelta(const glm::vec2& v);
    /// Stretches to fill the parent (anchors 0..1, no offsets).
    void stretchToParent();

    /// The size this rectangle takes inside `parentRect` (what the next layout will give it).
    glm::vec2 sizeIn(const Rect& parentRect) const
    {
        return (m_anchorMax - m_anchorMin) * parentRect.size() + m_sizeDelta;
    }

    /// The rectangle in this object's own space (the pivot at the origin), as of the last layout.
    const Rect& rect() const { return m_rect; }
    /// The four corners in world space (canvas pixels): lower-left, upper-left, upper-right, lower-right.
    std::array<glm::vec2, 4> worldCorners() const;
    /// The axis-aligned bounds of the corners in world space.
    Rect worldRect() const;

    /// Computes rect() and the local position from the parent's rectangle (layout pass; canvases call it).
    void applyLayout(const Rect& parentRect);

private:
    glm::vec2 m_anchorMin{0.5f};
    glm::vec2 m_anchorMax{0.5f};
    glm::vec2 m_pivot{0.5f};
    glm::vec2 m_anchoredPosition{0.0f};
    glm::vec2 m_sizeDelta{100.0f};
    Rect m_rect{-50.0f, -50.0f, 100.0f, 100.0f};
};

/// The parent's rectangle for layout: its RectTransform's rect, or an empty rectangle at the origin.
Rect parentRectOf(const Transform* t);

} // namespace engine
