/*
 * Works out which part of a widget a player can see and which graphics lie over a point, and words
 * the results for messages. Everything is measured in window rectangles, which are current only
 * after the canvas is laid out: placeOf and the two searches over the canvases do that themselves,
 * while inView relies on its caller. Both searches go through the canvases in draw order and use
 * inView, so a graphic counts only where its masks and the window leave it in view.
 */
#include "engine/automation/detail/WidgetOnScreen.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Drawn with this much cover or more, a graphic hides what lies beneath.
constexpr float kOpaque = 0.99f;

float alphaOf(const Graphic& g)
{
    // The two alphas multiply, so a graphic of alpha 1 with a tint of 0.5 counts as half
    // transparent and is no opaque cover.
    return g.color().a * g.tint().a;
}

} // namespace

bool isAtOrBelow(const Transform* t, const Transform* ancestor)
{
    for (; t; t = t->parent())
        if (t == ancestor)
            return true;
    return false;
}

Result<WidgetPlace> placeOf(GameObject& o)
{
    auto* rt = dynamic_cast<RectTransform*>(o.transform());
    if (!rt)
        return Error{"a plain object, not a widget (no RectTransform)"};
    Canvas* canvas = o.GetComponentInParent<Canvas>();
    if (!canvas)
        return Error{"a widget on no canvas"};
    // Has to come before worldRect and scaleFactor are read, or they could describe an older
    // layout.
    canvas->ensureLayout();
    return WidgetPlace{rt, canvas, rt->worldRect(), canvas->scaleFactor()};
}

InView inView(const RectTransform& rt, bool window)
{
    InView view{rt.worldRect()};
    // Starts at the parent, so a mask on the widget itself does not cut it. Going upwards, each
    // mask is compared with what the nearer ones left, and the first that cuts is remembered. With
    // a widget 100 high, a viewport that leaves 60 and an outer mask that leaves 50, clippedBy is
    // the viewport and the rectangle is 50 high.
    for (const Transform* t = rt.parent(); t; t = t->parent()) {
        auto* mask = t->gameObject()->GetComponent<RectMask>();
        auto* masked = dynamic_cast<const RectTransform*>(t);
        if (!masked || !mask || !mask->enabled())
            continue;
        Rect clip = masked->worldRect();
        if (!view.clippedBy && !liesInside(view.rect, clip))
            view.clippedBy = t->gameObject();
        view.rect = Rect::intersect(view.rect, clip);
    }
    if (window) {
        // Tested before the intersection, since the cut rectangle would always lie inside. A part
        // that a mask has already removed does not count as cut by the window.
        view.cutByWindow = !liesInside(view.rect, Canvas::windowRect());
        view.rect = Rect::intersect(view.rect, Canvas::windowRect());
    }
    return view;
}

std::string describeClipping(const InView& view)
{
    // When both a mask and the window cut the widget, the mask is named.
    if (view.clippedBy)
        return "clipped by \"" + shortPath(*view.clippedBy) + "\"";
    if (view.cutByWindow)
        return "outside the window " + describe(Canvas::windowRect());
    return "in view";
}

GameObject* opaqueCoverOver(GameObject& o, glm::vec2 point)
{
    // Canvases draw in order and each draws its tree in hierarchy order, later on top: whatever comes
    // after the widget's own tree, outside it, is drawn over it.
    bool passed = false;
    GameObject* cover = nullptr;
    // The lambda takes itself as a parameter because it cannot name itself, and the recursion
    // needs the written return type.
    auto walk = [&](auto& self, GameObject* at) -> void {
        if (cover || !at->activeInHierarchy())
            return;
        bool inside = isAtOrBelow(at->transform(), o.transform());
        if (passed && !inside)
            for (Graphic* g : at->GetComponents<Graphic>()) {
                RectTransform* rt = g->rectTransform();
                if (g->enabled() && rt && alphaOf(*g) >= kOpaque && inView(*rt).rect.contains(point)) {
                    cover = at;
                    return;
                }
            }
        for (int i = 0; i < at->childCount(); ++i)
            self(self, at->child(i));
        // Set only after the children, so that neither the widget's ancestors nor its own tree
        // count as cover. It stays set for the canvases drawn later. If the walk never reaches the
        // widget, for example because it is inactive, the result is nullptr.
        if (at == &o)
            passed = true;
    };
    for (Canvas* canvas : Canvas::drawOrder()) {
        canvas->ensureLayout();
        walk(walk, canvas->gameObject());
    }
    return cover;
}

GameObject* visibleWidgetAt(glm::vec2 point)
{
    auto walk = [&](auto& self, GameObject* o) -> GameObject* {
        if (!o->activeInHierarchy())
            return nullptr;
        // A parent is tested before its children, so the hit is the first in draw order and not
        // the topmost one.
        for (Graphic* g : o->GetComponents<Graphic>()) {
            auto* rt = g->rectTransform();
            if (g->enabled() && rt && alphaOf(*g) > 0.01f && inView(*rt).rect.contains(point))
                return o;
        }
        for (int i = 0; i < o->childCount(); ++i)
            if (GameObject* hit = self(self, o->child(i)))
                return hit;
        return nullptr;
    };
    for (Canvas* canvas : Canvas::drawOrder()) {
        canvas->ensureLayout();
        if (GameObject* hit = walk(walk, canvas->gameObject()))
            return hit;
    }
    return nullptr;
}

std::string describe(glm::vec2 p)
{
    // lround rounds halves away from zero, so 269.5 shows as 270.
    return "(" + std::to_string(std::lround(p.x)) + ", " + std::to_string(std::lround(p.y)) + ")";
}

std::string describe(const Rect& r)
{
    return describe(r.min()) + "-" + describe(r.max());
}

bool liesInside(const Rect& inner, const Rect& outer)
{
    constexpr float kSlack = 0.5f;
    // Each component is the margin on one side, negative where inner sticks out. A left edge at
    // -0.4 against 0 still passes; -0.6 does not.
    glm::vec2 lo = inner.min() - outer.min(), hi = outer.max() - inner.max();
    return lo.x >= -kSlack && lo.y >= -kSlack && hi.x >= -kSlack && hi.y >= -kSlack;
}

std::string shortPath(const GameObject& o)
{
    const Transform* parent = o.transform()->parent();
    // Only the direct parent is named; an object at the root has none and gives its name alone.
    return parent ? parent->gameObject()->name() + "/" + o.name() : o.name();
}

} // namespace engine
