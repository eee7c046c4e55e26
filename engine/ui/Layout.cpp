/*
 * Layout runs from the top down. layoutTree resolves an object's rectangle against its parent's,
 * lets a fitter resize it, lets a group write anchors, positions and sizes into the children, and
 * then descends so that each child turns those settings into its own rectangle. Sizes are asked
 * for in the other direction: preferredSizeOf goes down through nested groups and texts and adds
 * up what they want. No results are cached here, so the RectTransform settings and rectangles are
 * the state that carries one step's outcome to the next.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Measuring and arranging both take their children from here, so a group's wanted size and its
// placement count the same set in the same order. A child left out through ignoreLayout is still
// visited by layoutTree, which places it by its own anchors.
std::vector<RectTransform*> layoutChildren(RectTransform& self)
{
    std::vector<RectTransform*> out;
    GameObject* o = self.gameObject();
    for (int i = 0; i < o->childCount(); ++i) {
        GameObject* c = o->child(i);
        if (!c->activeSelf())
            continue;
        auto* rt = dynamic_cast<RectTransform*>(c->transform());
        if (!rt)
            continue;
        // A disabled LayoutElement has no say, so its ignoreLayout flag does not take the child
        // out.
        if (auto* e = c->GetComponent<LayoutElement>(); e && e->enabled() && e->ignoreLayout)
            continue;
        out.push_back(rt);
    }
    return out;
}

float flexibleOf(GameObject& o, int axis)
{
    // The unset value -1 is clamped to 0; otherwise it would subtract from the sum of weights that
    // arrange divides by.
    if (auto* e = o.GetComponent<LayoutElement>(); e && e->enabled())
        return std::max(0.0f, axis == 0 ? e->flexibleWidth : e->flexibleHeight);
    return 0.0f;
}

/// Puts `child` at `pos` from the parent's upper-left (x right, y down) with `size` along `axis`.
void setChildAlongAxis(RectTransform& child, int axis, float pos, float size)
{
    // Both anchors collapse onto the parent's left edge (0) or top edge (1, as y points up). The
    // anchor span is then zero, so sizeDelta is the size itself. The other axis keeps its
    // settings, which is why callers make one call per axis.
    glm::vec2 amin = child.anchorMin(), amax = child.anchorMax();
    amin[axis] = amax[axis] = axis == 0 ? 0.0f : 1.0f;
    child.setAnchorMin(amin);
    child.setAnchorMax(amax);
    glm::vec2 delta = child.sizeDelta();
    delta[axis] = size;
    child.setSizeDelta(delta);
    glm::vec2 at = child.anchoredPosition();
    // The anchored position is that of the pivot, not of an edge. With pos 10 and size 40, a pivot
    // x of 0.5 gives 10 + 20 = 30, and a pivot y of 0.25 gives -10 - 30 = -40, negative because
    // down is negative y.
    at[axis] = axis == 0 ? pos + size * child.pivot().x : -pos - size * (1.0f - child.pivot().y);
    child.setAnchoredPosition(at);
}

} // namespace

glm::vec2 preferredSizeOf(GameObject& object)
{
    auto* rt = dynamic_cast<RectTransform*>(object.transform());
    // From the settings rather than the last layout: a group may ask before this child was laid out.
    glm::vec2 size = rt ? rt->sizeIn(parentRectOf(rt)) : glm::vec2(0.0f);
    // An enabled group takes precedence over a text on the same object. The text is asked with the
    // width found above, since its height can depend on it.
    if (auto* group = object.GetComponent<LayoutGroup>(); group && group->enabled() && rt)
        size = group->preferredSize(*rt);
    else if (auto* text = object.GetComponent<TextBase>(); text && text->enabled())
        size = text->preferredSize(size.x);
    // The element is applied last, so it overrides group and text, one axis at a time. Zero counts
    // as set. Minimums come after preferred sizes and win: preferred 50 with minimum 80 gives 80,
    // while an unset minimum of -1 does not raise a size of 0 or more.
    if (auto* e = object.GetComponent<LayoutElement>(); e && e->enabled()) {
        if (e->preferredWidth >= 0.0f)
            size.x = e->preferredWidth;
        if (e->preferredHeight >= 0.0f)
            size.y = e->preferredHeight;
        size.x = std::max(size.x, e->minWidth);
        size.y = std::max(size.y, e->minHeight);
    }
    return size;
}

// Adds the children up along the group's axis and takes the largest across it, so a row is as wide
// as its children together and as high as the tallest.
glm::vec2 HorizontalOrVerticalLayoutGroup::preferredSize(RectTransform& self)
{
    int main = m_axis, cross = 1 - m_axis;
    glm::vec2 total(0.0f);
    auto children = layoutChildren(self);
    for (RectTransform* c : children) {
        glm::vec2 p = preferredSizeOf(*c->gameObject());
        total[main] += p[main];
        total[cross] = std::max(total[cross], p[cross]);
    }
    // Spacing lies between children: three of them with spacing 10 add 20. The check for none
    // matters because size() is unsigned and size() - 1 would wrap round to a huge number.
    if (!children.empty())
        total[main] += spacing * float(children.size() - 1);
    total += glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    return total;
}

// Works in two passes: the first settles each child's size along the axis and the sum of weights,
// the second places the children. Placement has to wait because the spare space is known once the
// first pass has ended.
void HorizontalOrVerticalLayoutGroup::arrange(RectTransform& self)
{
    int main = m_axis, cross = 1 - m_axis;
    auto children = layoutChildren(self);
    glm::vec2 inner = self.rect().size() - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    bool control[2] = {childControlWidth, childControlHeight};
    bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    glm::vec2 align = anchorFractions(childAlignment);
    // Fractions measured from the upper-left, as the placement below counts.
    glm::vec2 fromStart(align.x, 1.0f - align.y);

    std::vector<float> sizes;
    float used = 0.0f, flexible = 0.0f;
    for (RectTransform* c : children) {
        // A controlled child gets its preferred size; another keeps the size its own settings give
        // in this rectangle.
        float s = control[main] ? preferredSizeOf(*c->gameObject())[main] : c->sizeIn(self.rect())[main];
        sizes.push_back(s);
        used += s;
        // Force-expand lifts a weight to at least 1, so children without a LayoutElement share
        // too. Uncontrolled children add 0, which keeps the stretching branch below from resizing
        // them.
        flexible += control[main] ? (expand[main] ? std::max(1.0f, flexibleOf(*c->gameObject(), main))
                                                  : flexibleOf(*c->gameObject(), main))
                                  : 0.0f;
    }
    if (!children.empty())
        used += spacing * float(children.size() - 1);
    // This may be negative. Then neither branch below runs: the children keep their sizes, start
    // at the padding and run past the far end.
    float extra = inner[main] - used;
    float pos = main == 0 ? padding.left : padding.top;
    if (extra > 0.0f && flexible > 0.0f) {
        for (std::size_t i = 0; i < children.size(); ++i) {
            GameObject& o = *children[i]->gameObject();
            // The weight must be worked out as in the first pass, or the shares would not add up
            // to the spare space. With 100 to spare and weights 1 and 3, the children gain 25 and
            // 75.
            float f = expand[main] ? std::max(1.0f, flexibleOf(o, main)) : flexibleOf(o, main);
            sizes[i] += extra * f / flexible;
        }
    } else if (extra > 0.0f) {
        // With no child to stretch, the whole run shifts by the alignment: 100 to spare and a
        // fraction of 0.5 move it by 50.
        pos += extra * fromStart[main];
    }
    float crossStart = cross == 0 ? padding.left : padding.top;
    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform& c = *children[i];
        float crossSize = c.sizeIn(self.rect())[cross];
        // A controlled child fills the inner space when force-expanded; otherwise it takes its
        // preferred size, capped at that space. An uncontrolled child is not capped.
        if (control[cross])
            crossSize = expand[cross] ? inner[cross] : std::min(inner[cross], preferredSizeOf(*c.gameObject())[cross]);
        setChildAlongAxis(c, main, pos, sizes[i]);
        setChildAlongAxis(c, cross, crossStart + (inner[cross] - crossSize) * fromStart[cross], crossSize);
        pos += sizes[i] + spacing;
    }
}

glm::ivec2 GridLayoutGroup::gridShape(int count, float width) const
{
    int columns = 1;
    if (constraint == GridConstraint::FixedColumnCount)
        columns = std::max(1, constraintCount);
    else if (constraint == GridConstraint::FixedRowCount)
        columns = std::max(1, (count + std::max(1, constraintCount) - 1) / std::max(1, constraintCount));
    else
        columns = std::max(
            1, int(std::floor((width - padding.left - padding.right + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    int rows = std::max(1, (count + columns - 1) / columns);
    return {columns, rows};
}

glm::vec2 GridLayoutGroup::preferredSize(RectTransform& self)
{
    int count = int(layoutChildren(self).size());
    glm::ivec2 shape = gridShape(count, self.rect().width);
    // A wide rectangle may have room for more columns than there are children; the unused ones are
    // dropped, so 2 children where 5 would fit ask for 2 columns. A fixed column count keeps its
    // empty columns.
    if (constraint == GridConstraint::Flexible)
        shape.x = std::min(shape.x, std::max(1, count));
    return {padding.left + padding.right + float(shape.x) * cellSize.x + float(shape.x - 1) * spacing.x,
            padding.top + padding.bottom + float(shape.y) * cellSize.y + float(shape.y - 1) * spacing.y};
}

void GridLayoutGroup::arrange(RectTransform& self)
{
    auto children = layoutChildren(self);
    glm::ivec2 shape = gridShape(int(children.size()), self.rect().width);
    // Alignment goes by the columns in use, so a short single row is centred as the cells it has.
    // The cell positions below still wrap at shape.x.
    int columns = std::min(shape.x, std::max(1, int(children.size())));
    glm::vec2 used(float(columns) * cellSize.x + float(columns - 1) * spacing.x,
                   float(shape.y) * cellSize.y + float(shape.y - 1) * spacing.y);
    glm::vec2 inner = self.rect().size() - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    glm::vec2 align = anchorFractions(childAlignment);
    // Clamping at zero pins a grid larger than its space to the upper-left padding, whatever the
    // alignment.
    glm::vec2 start(padding.left + std::max(0.0f, inner.x - used.x) * align.x,
                    padding.top + std::max(0.0f, inner.y - used.y) * (1.0f - align.y));
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Fills row by row: with 3 columns, child 4 lands in column 1, row 1.
        int col = int(i) % shape.x, row = int(i) / shape.x;
        setChildAlongAxis(*children[i], 0, start.x + float(col) * (cellSize.x + spacing.x), cellSize.x);
        setChildAlongAxis(*children[i], 1, start.y + float(row) * (cellSize.y + spacing.y), cellSize.y);
    }
}

// The order matters: the fitter and the group read the rectangle that applyLayout sets, and the
// children resolve what the group wrote. An inactive object, or one without a RectTransform, ends
// the descent for everything below it.
void layoutTree(GameObject* object, const Rect& parentRect)
{
    if (!object->activeSelf())
        return;
    auto* rt = dynamic_cast<RectTransform*>(object->transform());
    if (!rt)
        return;
    rt->applyLayout(parentRect);
    if (auto* fitter = object->GetComponent<ContentSizeFitter>(); fitter && fitter->enabled()) {
        glm::vec2 preferred = preferredSizeOf(*object);
        FitMode modes[2] = {fitter->horizontalFit, fitter->verticalFit};
        for (int axis = 0; axis < 2; ++axis)
            if (modes[axis] != FitMode::Unconstrained) {
                // sizeDelta is added to the span between the anchors, so the span is taken off
                // first. In a parent 400 wide, anchors 0.25 and 0.75 span 200, and a preferred
                // width of 260 needs a delta of 60.
                float span = (rt->anchorMax()[axis] - rt->anchorMin()[axis]) * parentRect.size()[axis];
                glm::vec2 delta = rt->sizeDelta();
                delta[axis] = preferred[axis] - span;
                rt->setSizeDelta(delta);
            }
        // Resolved again so that the group and the children work with the fitted size.
        rt->applyLayout(parentRect);
    }
    if (auto* group = object->GetComponent<LayoutGroup>(); group && group->enabled())
        group->arrange(*rt);
    for (int i = 0; i < object->childCount(); ++i)
        layoutTree(object->child(i), rt->rect());
}

void LayoutElement::describe(TypeBuilder<LayoutElement>& type)
{
    type.field("ignoreLayout", &LayoutElement::ignoreLayout)
        .field("minWidth", &LayoutElement::minWidth)
        .field("minHeight", &LayoutElement::minHeight)
        .field("preferredWidth", &LayoutElement::preferredWidth)
        .field("preferredHeight", &LayoutElement::preferredHeight)
        .field("flexibleWidth", &LayoutElement::flexibleWidth)
        .field("flexibleHeight", &LayoutElement::flexibleHeight);
}

void LayoutGroup::describe(TypeBuilder<LayoutGroup>& type)
{
    type.field("padding", &LayoutGroup::padding).field("childAlignment", &LayoutGroup::childAlignment);
}

// Takes padding and childAlignment from the base description. The axis is not registered, as the
// row and column constructors fix it.
void HorizontalOrVerticalLayoutGroup::describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& type)
{
    type.base<LayoutGroup>()
        .field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
}

void GridLayoutGroup::describe(TypeBuilder<GridLayoutGroup>& type)
{
    type.base<LayoutGroup>()
        .field("cellSize", &GridLayoutGroup::cellSize)
        .field("spacing", &GridLayoutGroup::spacing)
        .field("constraint", &GridLayoutGroup::constraint)
        .field("constraintCount", &GridLayoutGroup::constraintCount);
}

void ContentSizeFitter::describe(TypeBuilder<ContentSizeFitter>& type)
{
    type.field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .field("verticalFit", &ContentSizeFitter::verticalFit);
}

} // namespace engine
