/*
 * Turns one pointer state per frame into events on scene objects. update() feeds Input to
 * process(), which raycasts once and then handles hover, press, drag, release and scroll in that
 * order, so an object has had its enter before its down. These steps share m_data, which is also
 * what the handlers receive and may change. Targets are found by climbing from the hit object to
 * the nearest one whose components handle the kind, and they are held as Ref between frames
 * because handlers can destroy objects. EventTrigger is one such handler, deriving its event mask
 * from its list of callbacks.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

std::vector<EventSystem*>& systems()
{
    // Ordered by enabling, with the current system at the back; when that one is disabled, the one
    // enabled before it takes over.
    static std::vector<EventSystem*> list;
    return list;
}

void call(PointerHandler& h, PointerEventKind kind, PointerEventData& d)
{
    switch (kind) {
    case PointerEventKind::Enter:
        h.onPointerEnter(d);
        break;
    case PointerEventKind::Exit:
        h.onPointerExit(d);
        break;
    case PointerEventKind::Down:
        h.onPointerDown(d);
        break;
    case PointerEventKind::Up:
        h.onPointerUp(d);
        break;
    case PointerEventKind::Click:
        h.onPointerClick(d);
        break;
    case PointerEventKind::InitializeDrag:
        h.onInitializePotentialDrag(d);
        break;
    case PointerEventKind::BeginDrag:
        h.onBeginDrag(d);
        break;
    case PointerEventKind::Drag:
        h.onDrag(d);
        break;
    case PointerEventKind::EndDrag:
        h.onEndDrag(d);
        break;
    case PointerEventKind::Scroll:
        h.onScroll(d);
        break;
    }
}

bool handles(GameObject* o, PointerEventKind kind)
{
    // PointerHandler is a mix-in unrelated to Component, hence the dynamic_cast. The test matches
    // the one in executePointerEvent(), so an object found here also has a receiver there.
    for (const auto& c : o->components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get());
            h && c->isActiveAndEnabled() && (h->handledEvents() & bit(kind)))
            return true;
    return false;
}

std::vector<Ref<GameObject>> chainOf(GameObject* o)
{
    std::vector<Ref<GameObject>> out;
    for (Transform* t = o ? o->transform() : nullptr; t; t = t->parent())
        out.push_back(t->gameObject());
    return out;
}

bool contains(const std::vector<Ref<GameObject>>& chain, const Ref<GameObject>& o)
{
    return std::find(chain.begin(), chain.end(), o) != chain.end();
}

} // namespace

bool executePointerEvent(GameObject* target, PointerEventKind kind, PointerEventData& data)
{
    if (!target || !target->activeInHierarchy())
        return false;
    // Collect first: a handler may add or remove components on this object.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : target->components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get());
            h && c->isActiveAndEnabled() && (h->handledEvents() & bit(kind)))
            receivers.push_back(c.get());
    // Checked a second time because an earlier receiver may have destroyed or disabled a later
    // one.
    for (auto& r : receivers)
        if (Component* c = r.get(); c && c->isActiveAndEnabled())
            call(*dynamic_cast<PointerHandler*>(c), kind, data);
    return !receivers.empty();
}

GameObject* findPointerHandler(GameObject* start, PointerEventKind kind)
{
    // Each kind climbs separately, so one press can give its click to a button and its drag to the
    // scroll view around it.
    for (Transform* t = start ? start->transform() : nullptr; t; t = t->parent())
        if (handles(t->gameObject(), kind))
            return t->gameObject();
    return nullptr;
}

EventSystem* EventSystem::current()
{
    return systems().empty() ? nullptr : systems().back();
}

void EventSystem::onEnable()
{
    systems().push_back(this);
}

void EventSystem::onDisable()
{
    std::erase(systems(), this);
    // Forgets a held press, so a button release seen after enabling again does not complete it.
    m_pressed = false;
}

void EventSystem::setSelectedGameObject(GameObject* object)
{
    m_selected = object;
}

GameObject* EventSystem::raycast(glm::vec2 point)
{
    auto canvases = Canvas::drawOrder();
    // Walked backwards because the canvas drawn last lies on top; the first hit wins.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (Graphic* g = (*it)->raycast(point))
            return g->gameObject();
    return nullptr;
}

void EventSystem::update()
{
    // Only the current event system routes the pointer, so a second one does not double every click.
    if (current() != this)
        return;
    process(Input::mousePosition(), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0),
            Input::mouseScrollDelta());
}

void EventSystem::process(glm::vec2 position, bool pressed, bool released, glm::vec2 scroll)
{
    // The first call has no earlier position to compare with, so it reports no movement instead of
    // a jump from the origin.
    m_data.delta = m_hasPosition ? position - m_data.position : glm::vec2(0.0f);
    m_data.position = position;
    m_hasPosition = true;
    GameObject* hit = raycast(position);
    hover(hit);
    if (pressed)
        press(hit);
    if (m_pressed && m_data.pointerDrag) {
        GameObject* drag = m_data.pointerDrag.get();
        float moved = glm::length(position - m_data.pressPosition);
        // Distance is measured from the press point, not per frame: with a threshold of 10, moving
        // 6 pixels and then 6 more the same way begins the drag on the second move. That frame
        // sends BeginDrag alone, and Drag follows in later frames that have movement. If a handler
        // turned useDragThreshold off during the press, the drag begins in the same call.
        if (!m_data.dragging && (!m_data.useDragThreshold || moved >= pixelDragThreshold)) {
            executePointerEvent(drag, PointerEventKind::BeginDrag, m_data);
            m_data.dragging = true;
            // Dragging something else than what was pressed cancels the press (a button in a scroll view).
            if (GameObject* p = m_data.pointerPress.get(); p && p != drag) {
                // The pressed object gets its Up now, and clearing pointerPress keeps release()
                // from sending a second one. When the pressed and the dragged object are the same,
                // the press stays alive and can still end in a click.
                executePointerEvent(p, PointerEventKind::Up, m_data);
                m_data.pointerPress = Ref<GameObject>();
                m_data.eligibleForClick = false;
            }
        } else if (m_data.dragging && m_data.delta != glm::vec2(0.0f)) {
            executePointerEvent(drag, PointerEventKind::Drag, m_data);
        }
    }
    // Comes after the drag step, so the last movement arrives before EndDrag. A release without a
    // press seen by this system is ignored.
    if (released && m_pressed)
        release(hit);
    if (scroll != glm::vec2(0.0f))
        if (GameObject* target = findPointerHandler(hit, PointerEventKind::Scroll)) {
            // A copy, because the wheel amount replaces delta and must not leak into the pointer
            // state kept between frames.
            PointerEventData wheel = m_data;
            wheel.delta = scroll;
            executePointerEvent(target, PointerEventKind::Scroll, wheel);
        }
}

void EventSystem::hover(GameObject* hit)
{
    std::vector<Ref<GameObject>> chain = chainOf(hit);
    m_data.pointerEnter = hit;
    // Chains run from the hit object up to the root, so exits go child first and the reversed loop
    // below enters parent first. Ancestors in both chains get nothing: moving between two buttons
    // of one panel exits one and enters the other, while the panel stays entered.
    for (auto& o : m_hoverChain)
        if (!contains(chain, o))
            executePointerEvent(o.get(), PointerEventKind::Exit, m_data);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (!contains(m_hoverChain, *it))
            executePointerEvent(it->get(), PointerEventKind::Enter, m_data);
    m_hoverChain = std::move(chain);
}

void EventSystem::press(GameObject* hit)
{
    m_pressed = true;
    // The state is reset before any handler runs, because Down and InitializeDrag handlers may
    // change it, useDragThreshold above all.
    m_data.pressPosition = m_data.position;
    m_data.dragging = false;
    m_data.eligibleForClick = true;
    m_data.useDragThreshold = true;
    m_data.button = 0;
    GameObject* down = findPointerHandler(hit, PointerEventKind::Down);
    GameObject* click = findPointerHandler(hit, PointerEventKind::Click);
    // A control that handles only Click still counts as pressed and is sent Up. The click handler
    // is also kept apart in m_clickTarget, since it may be a different object from the one taking
    // Down.
    m_data.pointerPress = down ? down : click;
    m_clickTarget = click;
    // Pressing elsewhere moves the selection (an open text field loses focus).
    setSelectedGameObject(down ? down : click);
    if (down)
        executePointerEvent(down, PointerEventKind::Down, m_data);
    GameObject* drag = findPointerHandler(hit, PointerEventKind::Drag);
    m_data.pointerDrag = drag;
    if (drag)
        executePointerEvent(drag, PointerEventKind::InitializeDrag, m_data);
}

void EventSystem::release(GameObject* hit)
{
    m_pressed = false;
    if (GameObject* p = m_data.pointerPress.get())
        executePointerEvent(p, PointerEventKind::Up, m_data);
    GameObject* click = findPointerHandler(hit, PointerEventKind::Click);
    // Compares handlers, not the graphics hit: pressing a button's label and releasing over its
    // icon still clicks, while releasing over another button does not. Up, by contrast, goes to
    // the pressed object wherever the pointer is.
    if (m_data.eligibleForClick && click && m_clickTarget.get() == click) {
        ++m_data.clickCount;
        executePointerEvent(click, PointerEventKind::Click, m_data);
    }
    // EndDrag pairs with a BeginDrag already sent; dragging is still true while its handler runs
    // and is cleared afterwards.
    if (m_data.dragging)
        if (GameObject* drag = m_data.pointerDrag.get())
            executePointerEvent(drag, PointerEventKind::EndDrag, m_data);
    m_data.dragging = false;
    m_data.pointerPress = Ref<GameObject>();
    m_data.pointerDrag = Ref<GameObject>();
    m_clickTarget = Ref<GameObject>();
}

void EventTrigger::add(EventTriggerType type, Delegate<const PointerEventData&> callback)
{
    Entry e;
    e.eventID = type;
    e.callback.add(std::move(callback));
    triggers.push_back(std::move(e));
}

unsigned EventTrigger::handledEvents() const
{
    // Indexed by the value of EventTriggerType, so the order must follow that enum and not
    // PointerEventKind: Drag has value 5 there and stands at index 5 here.
    static constexpr PointerEventKind kKinds[] = {
        PointerEventKind::Enter,  PointerEventKind::Exit,      PointerEventKind::Down,
        PointerEventKind::Up,     PointerEventKind::Click,     PointerEventKind::Drag,
        PointerEventKind::Scroll, PointerEventKind::BeginDrag, PointerEventKind::EndDrag,
    };
    // Built from the entries at each call, so an added entry counts from the next lookup, and a
    // trigger without entries lets events pass to its parents.
    unsigned mask = 0;
    for (const Entry& e : triggers)
        mask |= bit(kKinds[int(e.eventID)]);
    // Receiving drags needs the begin and end too, or the event system would not start one here.
    if (mask & bit(PointerEventKind::Drag))
        mask |= bit(PointerEventKind::BeginDrag) | bit(PointerEventKind::EndDrag);
    return mask;
}

void EventTrigger::run(EventTriggerType type, const PointerEventData& data)
{
    // Index loop: a callback may add entries (the vector can grow while we walk it).
    std::size_t count = triggers.size();
    // Entries added by a callback wait for the next event; the second bound ends the loop early if
    // a callback removes some.
    for (std::size_t i = 0; i < count && i < triggers.size(); ++i)
        if (triggers[i].eventID == type)
            triggers[i].callback.invoke(data);
}

void EventSystem::describe(TypeBuilder<EventSystem>& type)
{
    type.field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}

} // namespace engine
