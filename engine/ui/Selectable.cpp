/*
 * Implements the controls that react to the pointer. Selectable turns hover, press and
 * interactable state into a tint, and the other controls call its handlers before adding their own
 * behaviour. Toggles change through setIsOn, which works with their group to keep one on; sliders
 * and scrollbars change through ValueControl::set, which clamps, redraws and then notifies. A
 * value is shown by writing the anchors of a fill or handle, and dragging runs the same mapping
 * backwards from the pointer. Template fields are written straight into members, so awake and
 * onEnable bring the visuals in line.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

glm::vec2 windowToLocal(const RectTransform& rt, glm::vec2 p)
{
    // Takes p as a point in world space, which for the UI is canvas pixels; w = 1 makes the
    // translation count. The result is relative to rt's pivot, matching rect().
    return glm::vec2(rt.worldToLocal() * glm::vec4(p, 0, 1));
}

// --- Selectable -------------------------------------------------------------------------------------

void Selectable::setInteractable(bool on)
{
    if (on == m_interactable)
        return;
    m_interactable = on;
    // Drops the press so that it does not reappear when the control is turned on again. Hover is
    // kept, as the pointer may still be over it.
    if (!on)
        m_pressed = false;
    refreshLook();
}

bool Selectable::isInteractable() const
{
    return m_interactable && isActiveAndEnabled();
}

unsigned Selectable::handledEvents() const
{
    return bit(PointerEventKind::Enter) | bit(PointerEventKind::Exit) | bit(PointerEventKind::Down) |
           bit(PointerEventKind::Up);
}

void Selectable::onPointerEnter(PointerEventData&)
{
    // Recorded even while not interactable, so the highlight is right as soon as the control
    // becomes usable under the pointer.
    m_hovered = true;
    refreshLook();
}

void Selectable::onPointerExit(PointerEventData&)
{
    m_hovered = false;
    refreshLook();
}

void Selectable::onPointerDown(PointerEventData&)
{
    if (!isInteractable())
        return;
    m_pressed = true;
    refreshLook();
}

void Selectable::onPointerUp(PointerEventData&)
{
    // Not conditional like the press: a control disabled in between must still be released.
    m_pressed = false;
    refreshLook();
}

void Selectable::awake()
{
    // A graphic set by the template wins; otherwise the one on this object, if any, takes the
    // tint.
    if (!targetGraphic)
        targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Selectable::onEnable()
{
    refreshLook();
}

void Selectable::onDisable()
{
    // Forgets the pointer, so the control comes back with its normal tint until a new event
    // arrives.
    m_pressed = m_hovered = false;
    refreshLook();
}

void Selectable::refreshLook()
{
    Graphic* g = targetGraphic.get();
    if (!g)
        return;
    // The first match wins. A press outranks hover, so a control held down while the pointer
    // slides off it stays in the pressed colour.
    const Color& c = !isInteractable() ? colors.disabledColor
                     : m_pressed       ? colors.pressedColor
                     : m_hovered       ? colors.highlightedColor
                                       : colors.normalColor;
    g->setTint(c);
}

// --- Button -----------------------------------------------------------------------------------------

unsigned Button::handledEvents() const
{
    return Selectable::handledEvents() | bit(PointerEventKind::Click);
}

void Button::onPointerClick(PointerEventData&)
{
    press();
}

void Button::press()
{
    // The check sits here and not in the click handler, so presses made from code obey it too.
    if (isInteractable())
        onClick.invoke();
}

// --- Toggle -----------------------------------------------------------------------------------------

std::vector<Toggle*> ToggleGroup::activeToggles() const
{
    std::vector<Toggle*> out;
    for (Toggle* t : m_toggles)
        if (t->isOn())
            out.push_back(t);
    return out;
}

void ToggleGroup::registerToggle(Toggle* t)
{
    // The group holds plain pointers, and a toggle registers each time it is enabled; a second
    // entry would upset the count of toggles that are on.
    if (std::find(m_toggles.begin(), m_toggles.end(), t) == m_toggles.end())
        m_toggles.push_back(t);
}

void ToggleGroup::unregisterToggle(Toggle* t)
{
    std::erase(m_toggles, t);
}

void ToggleGroup::notifyOn(Toggle* on)
{
    // Copy: turning another toggle off runs its listeners, which may change the group.
    for (Toggle* t : std::vector<Toggle*>(m_toggles))
        if (t != on && t->isOn())
            t->setIsOn(false);
}

void Toggle::setIsOn(bool on)
{
    // Setting the current state again runs no listeners, which also ends loops between listeners
    // that set each other.
    if (on == m_isOn)
        return;
    ToggleGroup* g = m_group.get();
    // The last toggle on in a group that may not be empty stays on.
    if (!on && g && !g->allowSwitchOff && isActiveAndEnabled() && g->activeToggles().size() == 1 &&
        g->activeToggles().front() == this)
        return;
    // The state must change before the group is told. With A on and B being turned on, the group
    // then counts two, so the rule above lets A go off. A's listeners run before B's.
    m_isOn = on;
    showState();
    // A disabled toggle leaves the others alone; onEnable tells the group later if it is still on.
    if (on && g && isActiveAndEnabled())
        g->notifyOn(this);
    onValueChanged.invoke(on);
}

unsigned Toggle::handledEvents() const
{
    return Selectable::handledEvents() | bit(PointerEventKind::Click);
}

void Toggle::onPointerClick(PointerEventData&)
{
    if (isInteractable())
        setIsOn(!m_isOn);
}

void Toggle::awake()
{
    Selectable::awake();
    // The template may have set the state directly, so the mark is matched to it without calling
    // listeners.
    showState();
}

void Toggle::onEnable()
{
    Selectable::onEnable();
    if (ToggleGroup* g = m_group.get()) {
        // Registers before notifying, so this toggle already counts as on while the others are
        // turned off.
        g->registerToggle(this);
        if (m_isOn)
            g->notifyOn(this);
    }
}

void Toggle::onDisable()
{
    Selectable::onDisable();
    // The group must not keep a pointer to a toggle that may soon be destroyed, nor count a
    // disabled one as its active choice.
    if (ToggleGroup* g = m_group.get())
        g->unregisterToggle(this);
}

void Toggle::showState()
{
    if (Graphic* g = graphic.get())
        g->setEnabled(m_isOn);
}

// --- Value controls ---------------------------------------------------------------------------------

void ValueControl::setValue(float v)
{
    set(v, true);
}
void ValueControl::setValueWithoutNotify(float v)
{
    set(v, false);
}

void ValueControl::set(float v, bool notify)
{
    // Clamps before comparing: a scrollbar at 1 that is asked for 5 ends at 1 again, so nothing is
    // redrawn or reported.
    v = clampValue(v);
    if (v == m_value)
        return;
    m_value = v;
    // Redraws ahead of the listeners, which therefore see the handle's anchors already matching
    // the value.
    showValue();
    if (notify)
        onValueChanged.invoke(v);
}

void ValueControl::awake()
{
    Selectable::awake();
    // Template fields arrive in any order; settle the value against the final range.
    m_value = clampValue(m_value);
    showValue();
}

// --- Slider -----------------------------------------------------------------------------------------

float Slider::clampValue(float v) const
{
    // The range may run backwards, for example from 10 to 0, but std::clamp needs its bounds in
    // order.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const
{
    // An empty range would divide by zero. A backwards one works: from 10 to 0, a value of 4 gives
    // -6 / -10 = 0.6, and setNormalizedValue(0.6) leads back to 4.
    if (maxValue == minValue)
        return 0.0f;
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float n)
{
    setValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::showValue()
{
    float n = normalizedValue();
    int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    if (RectTransform* fill = fillRect.get()) {
        glm::vec2 lo = fill->anchorMin(), hi = fill->anchorMax();
        // The fill grows from the starting edge. At n = 0.25 it covers 0..0.25, or 0.75..1 when
        // reversed; the other axis keeps its anchors.
        lo[axis] = reversed ? 1.0f - n : 0.0f;
        hi[axis] = reversed ? 1.0f : n;
        fill->setAnchorMin(lo);
        fill->setAnchorMax(hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        glm::vec2 lo = handle->anchorMin(), hi = handle->anchorMax();
        // Both anchors meet in one point, so the handle keeps its own size along the axis and only
        // moves.
        lo[axis] = hi[axis] = reversed ? 1.0f - n : n;
        handle->setAnchorMin(lo);
        handle->setAnchorMax(hi);
    }
}

// Sliders and scrollbars follow the pointer from the first pixel of a drag.
unsigned Selectable::dragEvents() const
{
    // Names the base version explicitly: Slider and Scrollbar override handledEvents to return
    // this function, and a virtual call would recurse without end.
    return Selectable::handledEvents() | bit(PointerEventKind::InitializeDrag) | bit(PointerEventKind::BeginDrag) |
           bit(PointerEventKind::Drag);
}

unsigned Slider::handledEvents() const
{
    return dragEvents();
}

void Slider::onPointerDown(PointerEventData& data)
{
    // The base records the press and tint first; the value then jumps to the pointer without
    // waiting for a drag.
    Selectable::onPointerDown(data);
    if (isInteractable())
        valueFromPointer(data);
}

void Slider::onInitializePotentialDrag(PointerEventData& data)
{
    // A slider follows the pointer from the first pixel.
    data.useDragThreshold = false;
}

void Slider::onDrag(PointerEventData& data)
{
    if (isInteractable())
        valueFromPointer(data);
}

void Slider::valueFromPointer(const PointerEventData& data)
{
    // The track is the parent of the handle (or of the fill), else the slider itself.
    const RectTransform* track = dynamic_cast<RectTransform*>(transform());
    // Anchors are fractions of the parent, so the parent's rectangle is the one showValue
    // positions against. The cast is tested in the condition, which is what allows the static_cast
    // below.
    if (RectTransform* h = handleRect.get(); h && dynamic_cast<RectTransform*>(h->parent()))
        track = static_cast<RectTransform*>(h->parent());
    else if (RectTransform* f = fillRect.get(); f && dynamic_cast<RectTransform*>(f->parent()))
        track = static_cast<RectTransform*>(f->parent());
    if (!track)
        return;
    // The matrix and rectangle read below must reflect pending changes.
    if (Canvas* c = gameObject()->GetComponentInParent<Canvas>())
        c->ensureLayout();
    int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    glm::vec2 local = windowToLocal(*track, data.position);
    const Rect& r = track->rect();
    float span = r.size()[axis];
    if (span <= 0.0f)
        return;
    // Position along the track as a fraction: on a track from -100 with length 200, a pointer at
    // 50 gives 150 / 200 = 0.75, or 0.25 when reversed. Beyond the ends it stays at 0 or 1.
    float n = std::clamp((local[axis] - r.min()[axis]) / span, 0.0f, 1.0f);
    setNormalizedValue(reversed ? 1.0f - n : n);
}

// --- Scrollbar --------------------------------------------------------------------------------------

float Scrollbar::clampValue(float v) const
{
    return std::clamp(v, 0.0f, 1.0f);
}

void Scrollbar::setSize(float s)
{
    s = std::clamp(s, 0.0f, 1.0f);
    if (s == m_size)
        return;
    m_size = s;
    // The handle's length and its start both depend on the size, so it is redrawn although the
    // value is unchanged. Listeners are not called.
    showValue();
}

void Scrollbar::showValue()
{
    RectTransform* handle = handleRect.get();
    if (!handle)
        return;
    int axis = direction == ScrollbarDirection::LeftToRight || direction == ScrollbarDirection::RightToLeft ? 0 : 1;
    bool reversed = direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom;
    // The handle travels only over what its own length leaves free. With size 0.4 and value 0.5 it
    // starts at 0.6 * 0.5 = 0.3 and ends at 0.7; at value 1 it covers 0.6..1.
    float start = (1.0f - m_size) * (reversed ? 1.0f - value() : value());
    glm::vec2 lo = handle->anchorMin(), hi = handle->anchorMax();
    lo[axis] = start;
    hi[axis] = start + m_size;
    handle->setAnchorMin(lo);
    handle->setAnchorMax(hi);
}

unsigned Scrollbar::handledEvents() const
{
    return dragEvents();
}

void Scrollbar::onInitializePotentialDrag(PointerEventData& data)
{
    data.useDragThreshold = false;
}

void Scrollbar::onBeginDrag(PointerEventData& data)
{
    // Remembers where on the handle it was taken, measured from its centre, so that it does not
    // jump under the pointer. The press position is used because the pointer may have moved since.
    // A press outside the handle leaves zero, which centres the handle on the pointer.
    m_grabOffset = glm::vec2(0.0f);
    if (RectTransform* h = handleRect.get())
        if (h->rect().contains(windowToLocal(*h, data.pressPosition)))
            m_grabOffset = windowToLocal(*h, data.pressPosition) - h->rect().center();
}

void Scrollbar::onDrag(PointerEventData& data)
{
    RectTransform* h = handleRect.get();
    auto* track = h ? dynamic_cast<RectTransform*>(h->parent()) : nullptr;
    if (!isInteractable() || !track)
        return;
    int axis = direction == ScrollbarDirection::LeftToRight || direction == ScrollbarDirection::RightToLeft ? 0 : 1;
    bool reversed = direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom;
    glm::vec2 local = windowToLocal(*track, data.position) - m_grabOffset;
    const Rect& r = track->rect();
    // A handle that fills the track has nowhere to go, and the division below would be by zero.
    float free = r.size()[axis] * (1.0f - m_size);
    if (free <= 0.0f)
        return;
    // Undoes showValue, with the handle's centre as input. On a track of 0..200 with size 0.4,
    // half the handle is 40 and 120 is free, so a centre at 100 gives 60 / 120 = 0.5.
    float n = std::clamp((local[axis] - r.min()[axis] - r.size()[axis] * m_size * 0.5f) / free, 0.0f, 1.0f);
    setValue(reversed ? 1.0f - n : n);
}

namespace {

// The tints are one field of the template: an object of the states it sets.
std::string readColors(Selectable& s, const nlohmann::json& j, BuildContext& ctx)
{
    if (!j.is_object())
        return "expected an object of colours (normalColor, highlightedColor, pressedColor, disabledColor)";
    // Colours are written as they are read: states not mentioned keep their value, and those read
    // before an error stay changed. An empty string means success.
    for (const auto& [key, value] : j.items()) {
        Color* slot = key == "normalColor"        ? &s.colors.normalColor
                      : key == "highlightedColor" ? &s.colors.highlightedColor
                      : key == "pressedColor"     ? &s.colors.pressedColor
                      : key == "disabledColor"    ? &s.colors.disabledColor
                                                  : nullptr;
        if (!slot)
            return "unknown colour \"" + key + "\"";
        if (std::string err = FieldCodec<Color>::read(value, *slot, ctx); !err.empty())
            return key + ": " + err;
    }
    return {};
}

} // namespace

void Selectable::describe(TypeBuilder<Selectable>& type)
{
    type.field("interactable", &Selectable::m_interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("colors", &readColors);
}

void ToggleGroup::describe(TypeBuilder<ToggleGroup>& type)
{
    type.field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

void Toggle::describe(TypeBuilder<Toggle>& type)
{
    // isOn goes into the member without passing through setIsOn, so no listener runs and the group
    // is not consulted until the toggle is enabled.
    type.base<Selectable>()
        .field("isOn", &Toggle::m_isOn)
        .field("graphic", &Toggle::graphic)
        .field("group", &Toggle::m_group);
}

void ValueControl::describe(TypeBuilder<ValueControl>& type)
{
    // The raw value is stored unclamped here; awake settles it once the range is known.
    type.base<Selectable>().field("value", &ValueControl::m_value);
}

void Slider::describe(TypeBuilder<Slider>& type)
{
    type.base<ValueControl>()
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("direction", &Slider::direction)
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers);
}

void Scrollbar::describe(TypeBuilder<Scrollbar>& type)
{
    type.base<ValueControl>()
        .field("handleRect", &Scrollbar::handleRect)
        .field("direction", &Scrollbar::direction)
        .field("size", &Scrollbar::m_size);
}

} // namespace engine
