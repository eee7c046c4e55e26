/*
 * Scrolls by rewriting the content's anchored position: drags, the wheel, the scrollbars and the
 * per-frame motion end in setContentPosition, which drops movement on a locked axis. Distances are
 * measured in the viewport's own space, where contentBounds gives the content's extent and
 * offsetFor the correction back to the edge. Both read laid-out rectangles, so ensureLayout has to
 * run before them. Drag and wheel handlers only move the content; lateUpdate adds spring or
 * coasting, and report then updates the bars and calls listeners if the normalised position
 * changed.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

// How far content follows the pointer beyond an edge: less and less the further it is pulled.
float rubberDelta(float overStretching, float viewSize)
{
    // An empty view has no scale to measure the pull against, and the division below would fail.
    if (viewSize <= 0.0f)
        return 0.0f;
    // The result keeps the sign of the pull and approaches viewSize without reaching it. With a
    // view of 200, a pull of 100 gives 1 - 1 / 1.275 = 0.216 of the view, about 43.
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` that takes about `smoothTime` seconds.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt)
{
    // Keeps the division for omega finite when the elasticity is set to zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (out > target)) {
        // Landing on the target also ends the motion: the velocity worked out next is zero.
        out = target;
        velocity = dt > 0.0f ? (out - target) / dt : 0.0f;
    }
    return out;
}

} // namespace

RectTransform* ScrollRect::viewRect() const
{
    // Falls back to this object's own transform, which may not be a RectTransform; the result can
    // be null and callers check it.
    if (RectTransform* v = viewport.get())
        return v;
    return dynamic_cast<RectTransform*>(transform());
}

void ScrollRect::ensureLayout() const
{
    // RectTransform setters only record a change, so rectangles and matrices may be stale until
    // the canvas lays out. Outside a canvas nothing is run.
    if (Canvas* c = gameObject()->GetComponentInParent<Canvas>())
        c->ensureLayout();
}

ScrollRect::Bounds ScrollRect::contentBounds() const
{
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v)
        return {};
    glm::mat4 toView = v->worldToLocal() * c->localToWorld();
    const Rect& r = c->rect();
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    // Takes all four corners, since a content rotated against the view can have its extremes at
    // any of them.
    for (glm::vec2 p : {r.min(), r.max(), glm::vec2(r.x, r.y + r.height), glm::vec2(r.x + r.width, r.y)}) {
        glm::vec2 q(toView * glm::vec4(p, 0, 1));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    const Rect& view = v->rect();
    for (int a = 0; a < 2; ++a) {
        // Content smaller than the view is padded up to the view's size, shared out by its pivot.
        // A content 120 high in a view of 200 has 80 to spare: pivot y = 1 puts it all below,
        // pinning the content to the top, while 0.5 puts 40 on each side.
        float excess = view.size()[a] - (hi[a] - lo[a]);
        if (excess > 0.0f) {
            lo[a] -= excess * c->pivot()[a];
            hi[a] += excess * (1.0f - c->pivot()[a]);
        }
    }
    return {lo, hi};
}

glm::vec2 ScrollRect::offsetFor(const Bounds& b, glm::vec2 delta) const
{
    glm::vec2 offset(0.0f);
    // Unrestricted content has no edge to return to, so neither clamping nor the spring ever acts
    // on it.
    if (movementType == MovementType::Unrestricted || !viewRect())
        return offset;
    const Rect& view = viewRect()->rect();
    bool axes[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a])
            continue;
        // Tests the bounds as they would be after moving by delta. With a view of 0..200 and
        // content of 0..500, a delta of 30 leaves a gap at the low edge and gives -30; a delta of
        // -350 ends the content at 150 and gives 50. Bounds from contentBounds are at least as
        // large as the view, so a gap opens on one side at a time.
        float lo = b.min[a] + delta[a], hi = b.max[a] + delta[a];
        if (lo > view.min()[a])
            offset[a] = view.min()[a] - lo;
        else if (hi < view.max()[a])
            offset[a] = view.max()[a] - hi;
    }
    return offset;
}

glm::vec2 ScrollRect::normalizedPosition()
{
    ensureLayout();
    RectTransform* v = viewRect();
    if (!content || !v)
        return {0.0f, 0.0f};
    Bounds b = contentBounds();
    const Rect& view = v->rect();
    glm::vec2 out;
    for (int a = 0; a < 2; ++a) {
        // The length that does not fit in the view. With content 500 and view 200 it is 300;
        // content starting 75 below the view's lower edge gives 75 / 300 = 0.25. The result is not
        // clamped, so pulling past an edge gives values below 0 or above 1. With nothing hidden
        // the division is skipped and the answer is 0 or 1.
        float hidden = (b.max[a] - b.min[a]) - view.size()[a];
        out[a] = hidden <= 0.001f ? (view.min()[a] > b.min[a] ? 1.0f : 0.0f) : (view.min()[a] - b.min[a]) / hidden;
    }
    return out;
}

void ScrollRect::setNormalizedPosition(glm::vec2 position)
{
    ensureLayout();
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v)
        return;
    Bounds b = contentBounds();
    const Rect& view = v->rect();
    glm::vec2 at = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
        float hidden = (b.max[a] - b.min[a]) - view.size()[a];
        // Inverts normalizedPosition: finds where the content's low edge should lie, then shifts
        // the anchored position by the difference. With 300 hidden, 0.25 asks for an edge 75 below
        // the view's.
        float wantMin = view.min()[a] - position[a] * std::max(0.0f, hidden);
        at[a] += wantMin - b.min[a];
    }
    // Leftover speed would carry the content away from the requested place on the next frame.
    m_velocity = glm::vec2(0.0f);
    setContentPosition(at);
    report();
}

void ScrollRect::setVerticalNormalizedPosition(float y)
{
    // Reads the other axis and writes it back, so only this one moves.
    setNormalizedPosition({normalizedPosition().x, y});
}

void ScrollRect::setHorizontalNormalizedPosition(float x)
{
    setNormalizedPosition({x, normalizedPosition().y});
}

void ScrollRect::setContentPosition(glm::vec2 position)
{
    RectTransform* c = content.get();
    if (!c)
        return;
    // A locked axis keeps its current coordinate, whatever the caller computed for it.
    glm::vec2 at = c->anchoredPosition();
    if (horizontal)
        at.x = position.x;
    if (vertical)
        at.y = position.y;
    c->setAnchoredPosition(at);
}

unsigned ScrollRect::handledEvents() const
{
    return bit(PointerEventKind::InitializeDrag) | bit(PointerEventKind::BeginDrag) | bit(PointerEventKind::Drag) |
           bit(PointerEventKind::EndDrag) | bit(PointerEventKind::Scroll);
}

void ScrollRect::onInitializePotentialDrag(PointerEventData&)
{
    m_velocity = glm::vec2(0.0f);
}

void ScrollRect::onBeginDrag(PointerEventData& data)
{
    RectTransform* v = viewRect();
    if (!isActiveAndEnabled() || !content || !v)
        return;
    // Layout comes first because the pointer is converted with the viewport's matrix. Both
    // starting points are kept, and onDrag works from them instead of adding up small steps.
    ensureLayout();
    m_pointerStart = windowToLocal(*v, data.position);
    m_contentStart = content->anchoredPosition();
    m_dragging = true;
}

void ScrollRect::onDrag(PointerEventData& data)
{
    RectTransform* v = viewRect();
    if (!m_dragging || !content || !v)
        return;
    ensureLayout();
    glm::vec2 delta = windowToLocal(*v, data.position) - m_pointerStart;
    glm::vec2 position = m_contentStart + delta;
    // The offset is measured for the wanted position, not the current one, hence the difference
    // passed as delta. Adding it puts the content exactly at the edge, which is the final answer
    // for Clamped.
    glm::vec2 offset = offsetFor(contentBounds(), position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic)
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0.0f)
                position[a] -= rubberDelta(offset[a], v->rect().size()[a]);
    setContentPosition(position);
}

void ScrollRect::onEndDrag(PointerEventData&)
{
    // The velocity gathered during the drag is kept; lateUpdate coasts or springs from it.
    m_dragging = false;
}

void ScrollRect::onScroll(PointerEventData& data)
{
    if (!content)
        return;
    ensureLayout();
    glm::vec2 wheel = data.delta;
    // A vertical-only view turns a sideways wheel into vertical scrolling, and the other way round.
    if (vertical && !horizontal && std::abs(wheel.x) > std::abs(wheel.y))
        wheel.y = wheel.x;
    if (horizontal && !vertical && std::abs(wheel.y) > std::abs(wheel.x))
        wheel.x = wheel.y;
    // Turning the wheel away from the user shows what is above: the content moves down.
    glm::vec2 position = content->anchoredPosition() + glm::vec2(wheel.x, -wheel.y) * scrollSensitivity;
    // Only Clamped stops at the edge here. Elastic content may be wheeled past it and is drawn
    // back by lateUpdate.
    if (movementType == MovementType::Clamped)
        position += offsetFor(contentBounds(), position - content->anchoredPosition());
    setContentPosition(position);
}

void ScrollRect::awake()
{
    if (RectTransform* v = viewRect(); v && !v->gameObject()->GetComponent<RectMask>())
        v->gameObject()->AddComponent<RectMask>();
    if (Scrollbar* h = horizontalScrollbar.get())
        h->onValueChanged.add(Delegate<float>(this, &ScrollRect::onHorizontalBar));
    if (Scrollbar* vb = verticalScrollbar.get())
        vb->onValueChanged.add(Delegate<float>(this, &ScrollRect::onVerticalBar));
}

void ScrollRect::onDestroy()
{
    // Mirrors awake: the delegates must name the same object and method to be found and removed.
    if (Scrollbar* h = horizontalScrollbar.get())
        h->onValueChanged.remove(Delegate<float>(this, &ScrollRect::onHorizontalBar));
    if (Scrollbar* vb = verticalScrollbar.get())
        vb->onValueChanged.remove(Delegate<float>(this, &ScrollRect::onVerticalBar));
}

void ScrollRect::start()
{
    if (content)
        m_prevPosition = content->anchoredPosition();
    // The starting position is not a move.
    m_reported = normalizedPosition();
    m_hasReported = true;
    syncBars();
}

void ScrollRect::onHorizontalBar(float v)
{
    setHorizontalNormalizedPosition(v);
}

void ScrollRect::onVerticalBar(float v)
{
    setVerticalNormalizedPosition(v);
}

void ScrollRect::lateUpdate()
{
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v)
        return;
    ensureLayout();
    float dt = Time::unscaledDeltaTime();
    Bounds b = contentBounds();
    glm::vec2 offset = offsetFor(b, glm::vec2(0.0f));
    // Moves only while released, and only if there is a gap to close or speed left.
    if (!m_dragging && dt > 0.0f && (offset != glm::vec2(0.0f) || m_velocity != glm::vec2(0.0f))) {
        glm::vec2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            // Beyond an edge the spring takes over from inertia on that axis. It starts from the
            // current velocity, so a fast fling runs on a little before turning back.
            if (movementType == MovementType::Elastic && offset[a] != 0.0f) {
                float speed = m_velocity[a];
                position[a] = smoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
                m_velocity[a] = std::abs(speed) < 1.0f ? 0.0f : speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135,
                // half a second leaves about 0.37 of the speed. Below 1 unit per second it is cut
                // to zero, as the decay alone would not end.
                m_velocity[a] *= std::pow(decelerationRate, dt);
                if (std::abs(m_velocity[a]) < 1.0f)
                    m_velocity[a] = 0.0f;
                position[a] += m_velocity[a] * dt;
            } else {
                m_velocity[a] = 0.0f;
            }
        }
        // The bounds date from before this frame's move, so the whole move is passed as delta.
        if (movementType == MovementType::Clamped)
            position += offsetFor(b, position - c->anchoredPosition());
        setContentPosition(position);
    }
    if (m_dragging && inertia && dt > 0.0f) {
        // Estimates the throwing speed while dragging, blended so that one jerky frame does not
        // decide it: a 0.02 s frame weighs 0.2, and frames of 0.1 s or more replace the old value.
        glm::vec2 fresh = (c->anchoredPosition() - m_prevPosition) / dt;
        m_velocity = glm::mix(m_velocity, fresh, std::min(1.0f, dt * 10.0f));
    }
    // Updated on released frames too; otherwise the first drag frame would count earlier movement
    // as speed.
    m_prevPosition = c->anchoredPosition();
    report();
}

void ScrollRect::report()
{
    glm::vec2 now = normalizedPosition();
    if (m_hasReported && now == m_reported)
        return;
    // Stored before the listeners run, so one that moves the view again is compared with this
    // position, not the previous one.
    m_reported = now;
    m_hasReported = true;
    syncBars();
    onValueChanged.invoke(now);
}

void ScrollRect::syncBars()
{
    RectTransform* v = viewRect();
    if (!content || !v)
        return;
    Bounds b = contentBounds();
    glm::vec2 pos = normalizedPosition();
    // A bar shows only while the content holds more than the view shows.
    auto sync = [](Scrollbar& bar, float size, float value) {
        // Sets the value silently: a notification would come back through onHorizontalBar or
        // onVerticalBar and move the content again.
        bar.setSize(size);
        bar.setValueWithoutNotify(value);
        if (bar.gameObject()->activeSelf() != (size < kFitsWhole))
            bar.gameObject()->SetActive(size < kFitsWhole);
    };
    if (Scrollbar* h = horizontalScrollbar.get())
        sync(*h, std::clamp(v->rect().width / std::max(1e-3f, b.max.x - b.min.x), 0.0f, 1.0f), pos.x);
    if (Scrollbar* vb = verticalScrollbar.get())
        sync(*vb, std::clamp(v->rect().height / std::max(1e-3f, b.max.y - b.min.y), 0.0f, 1.0f), pos.y);
}

void ScrollRect::describe(TypeBuilder<ScrollRect>& type)
{
    type.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("movementType", &ScrollRect::movementType)
        .field("elasticity", &ScrollRect::elasticity)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate)
        .field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .field("verticalScrollbar", &ScrollRect::verticalScrollbar);
}

} // namespace engine
