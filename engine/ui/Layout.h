// Automatic layout: groups that place their children in a row, a column or a grid, elements that
// state a child's preferred size, and fitters that size an object to its content (scroll view contents).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistryFwd.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class GameObject;
class RectTransform;

/// Overrides what layout groups read for this child; negative values mean "not set".
class LayoutElement : public Component {
public:
    static void describe(TypeBuilder<LayoutElement>& type);

    bool ignoreLayout = false;
    float minWidth = -1.0f, minHeight = -1.0f;
    float preferredWidth = -1.0f, preferredHeight = -1.0f;
    float flexibleWidth = -1.0f, flexibleHeight = -1.0f;
};

class LayoutGroup : public Component {
public:
    static void describe(TypeBuilder<LayoutGroup>& type);

    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    /// The size this group wants for its children as they are now (padding included).
    virtual glm::vec2 preferredSize(RectTransform& self) = 0;
    /// Places the active children inside `self`'s rectangle.
    virtual void arrange(RectTransform& self) = 0;

    void onEnable() override { UiChanges::bump(); }
    void onDisable() override { UiChanges::bump(); }
};

/// A row (axis 0) or column (axis 1) of children.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    static void describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& type);

    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    glm::vec2 preferredSize(RectTransform& self) override;
    void arrange(RectTransform& self) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int axis) : m_axis(axis) {}

private:
    int m_axis;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

/// Cells of one size, filled row by row from the upper left.
class GridLayoutGroup : public LayoutGroup {
public:
    static void describe(TypeBuilder<GridLayoutGroup>& type);

    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f, 0.0f};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    glm::vec2 preferredSize(RectTransform& self) override;
    void arrange(RectTransform& self) override;

private:
    /// Columns and rows for `count` children in a rectangle `width` wide.
    glm::ivec2 gridShape(int count, float width) const;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

/// Sizes this object to the preferred size of its layout group or text.
class ContentSizeFitter : public Component {
public:
    static void describe(TypeBuilder<ContentSizeFitter>& type);

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void onEnable() override { UiChanges::bump(); }
    void onDisable() override { UiChanges::bump(); }
};

/// The preferred size of an object for layout: its LayoutElement, else its group or text, else its size.
glm::vec2 preferredSizeOf(GameObject& object);

/// Lays out `object` in `parentRect` (its parent's rectangle), then its fitter and group, then its children.
void layoutTree(GameObject* object, const Rect& parentRect);

} // namespace engine

GROVE_UI_ENUM_NAMES(engine::GridConstraint, "Flexible", "FixedColumnCount", "FixedRowCount")
GROVE_UI_ENUM_NAMES(engine::FitMode, "Unconstrained", "MinSize", "PreferredSize")
