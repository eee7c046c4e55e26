#include "engine/automation/detail/Actionability.h"

#include <algorithm>
#include <cmath>

#include "engine/automation/detail/WidgetOnScreen.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

// One drag moves a list by at most this part of its view, so it starts and ends inside the view.
constexpr float kMaxDragOfView = 0.7f;

Aim refused(std::string why)
{
    Aim aim;
    aim.refusal = std::move(why);
    return aim;
}

const char* eventName(PointerEventKind kind)
{
    switch (kind) {
    case PointerEventKind::Drag:
        return "drag";
    case PointerEventKind::Scroll:
        return "wheel";
    case PointerEventKind::Down:
        return "press";
    default:
        return "click";
    }
}

// How far, in window pixels, the content of `view` must move so that `target` lies inside the view
// (its top or left edge first when it is larger), as far as the content can move.
glm::vec2 shiftIntoView(const ScrollRect& view, const Rect& target, const Rect& shown)
{
    Rect whole = view.viewRect()->worldRect();
    Rect content = view.content->worldRect();
    bool axes[2] = {view.horizontal, view.vertical};
    glm::vec2 shift(0.0f);
    for (int a = 0; a < 2; ++a) {
        if (!axes[a])
            continue;
        float lo = target.min()[a], hi = target.max()[a];
        float viewLo = shown.min()[a], viewHi = shown.max()[a];
        float want = 0.0f;
        // Vertical lists are read from the top, horizontal ones from the left.
        if (hi - lo > viewHi - viewLo)
            want = a == 1 ? viewHi - hi : viewLo - lo;
        else if (lo < viewLo)
            want = viewLo - lo;
        else if (hi > viewHi)
            want = viewHi - hi;
        float canRaise = std::max(0.0f, whole.min()[a] - content.min()[a]);
        float canLower = std::max(0.0f, content.max()[a] - whole.max()[a]);
        shift[a] = std::clamp(want, -canLower, canRaise);
    }
    return shift;
}

// A drag on the nearest scroll view around `target` that brings more of it into view, or nothing
// (kind Refused with no reason) when no scroll view can.
Aim scrollIntoView(GameObject& target, const Rect& rect)
{
    for (Transform* t = target.transform()->parent(); t; t = t->parent()) {
        auto* view = t->gameObject()->GetComponent<ScrollRect>();
        if (!view || !view->isActiveAndEnabled() || !view->content ||
            !isAtOrBelow(target.transform(), view->content.get()))
            continue;
        RectTransform* viewRect = view->viewRect();
        if (!viewRect)
            continue;
        Rect shown = inView(*viewRect).rect;
        glm::vec2 shift = shiftIntoView(*view, rect, shown);
        if (std::abs(shift.x) < 1.0f && std::abs(shift.y) < 1.0f)
            continue;
        // The pointer travels the drag threshold before the list follows it.
        float threshold = dragThreshold();
        glm::vec2 room = shown.size() * kMaxDragOfView;
        glm::vec2 direction = glm::normalize(shift);
        glm::vec2 travel = shift + direction * threshold;
        float fit = std::min(
            {1.0f, room.x / std::max(std::abs(travel.x), 1e-3f), room.y / std::max(std::abs(travel.y), 1e-3f)});
        shift = (travel * fit) - direction * threshold;
        Aim aim;
        aim.kind = Aim::Kind::Scroll;
        aim.view = view->gameObject();
        aim.shift = shift;
        aim.point = shown.center() - (shift + direction * threshold) * 0.5f;
        GameObject* hit = EventSystem::raycast(aim.point);
        if (findPointerHandler(hit, PointerEventKind::Drag) != view->gameObject())
            return refused("\"" + shortPath(*view->gameObject()) + "\" cannot be dragged: " +
                           (hit ? "covered by \"" + shortPath(*hit) + "\"" : "nothing takes the pointer") + " at " +
                           describe(aim.point));
        return aim;
    }
    return {};
}

} // namespace

float dragThreshold()
{
    EventSystem* events = EventSystem::current();
    return events ? events->pixelDragThreshold : 0.0f;
}

GameObject* pointerReceiver(GameObject* hit, PointerEventKind kind)
{
    if (!hit)
        return nullptr;
    if (GameObject* own = findPointerHandler(hit, kind))
        return own;
    if (kind == PointerEventKind::Scroll)
        return nullptr;
    GameObject* down = findPointerHandler(hit, PointerEventKind::Down);
    return down ? down : findPointerHandler(hit, PointerEventKind::Click);
}

Aim aimAt(GameObject& target, std::optional<PointerEventKind> kind)
{
    auto place = placeOf(target);
    if (!place)
        return refused(place.error());
    GameObject* receiver = kind ? pointerReceiver(&target, *kind) : nullptr;
    if (kind && !receiver)
        return refused(std::string("nothing at or above it takes a ") + eventName(*kind));
    for (GameObject* control : {&target, receiver})
        if (auto* selectable = kind ? control->GetComponent<Selectable>() : nullptr;
            selectable && !selectable->isInteractable())
            return refused("\"" + shortPath(*control) + "\" is not interactable");
    InView view = inView(*place->rect);
    if (!liesInside(place->window, view.rect)) {
        Aim scroll = scrollIntoView(target, place->window);
        if (scroll.kind == Aim::Kind::Scroll || !scroll.refusal.empty())
            return scroll;
    }
    if (view.rect.empty())
        return refused(describeClipping(view) + "; its rectangle is " + describe(place->window));
    Aim aim;
    aim.point = view.rect.center();
    aim.scale = place->scale;
    GameObject* hit = kind ? EventSystem::raycast(aim.point) : nullptr;
    if (kind && pointerReceiver(hit, *kind) != receiver) {
        std::string at = " at " + describe(aim.point);
        if (!hit)
            return refused("nothing takes the pointer" + at);
        return refused((isAtOrBelow(hit->transform(), target.transform()) ? "its part \"" : "covered by \"") +
                       shortPath(*hit) + "\"" + at);
    }
    aim.kind = Aim::Kind::Ready;
    return aim;
}

} // namespace engine
