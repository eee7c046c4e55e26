// Controls: the interactable base with its hover, press and disabled looks, and the controls built on
// it — Button, Toggle (with ToggleGroup), and Slider and Scrollbar on their shared value.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistryFwd.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Graphic;
class RectTransform;

/// The tints a control's target graphic takes in each state.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component, public PointerHandler {
public:
    /// The graphic that shows the state (the control's own Image unless set).
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    static void describe(TypeBuilder<Selectable>& type);

    bool interactable() const { return m_interactable; }
    void setInteractable(bool on);
    /// Interactable, and active and enabled.
    bool isInteractable() const;

    unsigned handledEvents() const override;
    void onPointerEnter(PointerEventData&) override;
    void onPointerExit(PointerEventData&) override;
    void onPointerDown(PointerEventData&) override;
    void onPointerUp(PointerEventData&) override;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

protected:
    /// Applies the tint of the current state to the target graphic.
    void refreshLook();
    /// The events of a control that is dragged: this control's own plus the drag kinds.
    unsigned dragEvents() const;

private:
    bool m_interactable = true;
    bool m_pressed = false;
    bool m_hovered = false;
};

class Button : public Selectable {
public:
    /// Called on each click of an interactable button.
    ListenerList<> onClick;

    unsigned handledEvents() const override;
    void onPointerClick(PointerEventData&) override;
    /// Clicks the button as the pointer would (if it is interactable).
    void press();
};

class Toggle;

/// At most one toggle of the group is on; with allowSwitchOff false, clicking the on toggle keeps it on.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    static void describe(TypeBuilder<ToggleGroup>& type);

    std::vector<Toggle*> activeToggles() const;

private:
    friend class Toggle;
    void registerToggle(Toggle* t);
    void unregisterToggle(Toggle* t);
    void notifyOn(Toggle* t);
    std::vector<Toggle*> m_toggles;
};

class Toggle : public Selectable {
public:
    /// The checkmark, shown while on.
    Ref<Graphic> graphic;
    /// Called with the new state whenever it changes.
    ListenerList<bool> onValueChanged;

    static void describe(TypeBuilder<Toggle>& type);

    bool isOn() const { return m_isOn; }
    /// Sets the state; reports it when it changes.
    void setIsOn(bool on);
    /// The group, as the template set it.
    ToggleGroup* group() const { return m_group.get(); }

    unsigned handledEvents() const override;
    void onPointerClick(PointerEventData&) override;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    void showState();

    bool m_isOn = true;
    Ref<ToggleGroup> m_group;
};

/// A control holding one number (Slider, Scrollbar): a new value is held to the control's range, stored,
/// shown and reported; setting the value it already holds does nothing.
class ValueControl : public Selectable {
public:
    /// Called with the new value whenever it changes (by the pointer or by setValue).
    ListenerList<float> onValueChanged;

    static void describe(TypeBuilder<ValueControl>& type);

    float value() const { return m_value; }
    /// Holds `v` to the range; reports it only when the stored value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);

    void awake() override;

protected:
    /// `v` held to the range this control allows.
    virtual float clampValue(float v) const = 0;
    /// Moves the control's parts to show the stored value.
    virtual void showValue() = 0;

private:
    void set(float v, bool notify);

    float m_value = 0.0f;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public ValueControl {
public:
    /// Stretched with the value (anchors from the start to the value).
    Ref<RectTransform> fillRect;
    /// Moved to the value.
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    /// Values round to whole numbers.
    bool wholeNumbers = false;

    static void describe(TypeBuilder<Slider>& type);

    float normalizedValue() const;
    void setNormalizedValue(float n);

    unsigned handledEvents() const override;
    void onPointerDown(PointerEventData&) override;
    void onInitializePotentialDrag(PointerEventData&) override;
    void onDrag(PointerEventData&) override;

protected:
    /// Between minValue and maxValue (either way round), rounded for whole numbers.
    float clampValue(float v) const override;
    void showValue() override;

private:
    void valueFromPointer(const PointerEventData& data);
};

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A bar whose handle shows and sets a 0..1 position; its size is the visible fraction.
class Scrollbar : public ValueControl {
public:
    Ref<RectTransform> handleRect;
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;

    static void describe(TypeBuilder<Scrollbar>& type);

    float size() const { return m_size; }
    void setSize(float s);

    unsigned handledEvents() const override;
    void onInitializePotentialDrag(PointerEventData&) override;
    void onBeginDrag(PointerEventData&) override;
    void onDrag(PointerEventData&) override;

protected:
    /// Between 0 (start) and 1 (end).
    float clampValue(float v) const override;
    void showValue() override;

private:
    float m_size = 0.2f;
    glm::vec2 m_grabOffset{0.0f};
};

/// Converts a window point to `rt`'s own space.
glm::vec2 windowToLocal(const RectTransform& rt, glm::vec2 windowPoint);

} // namespace engine

GROVE_UI_ENUM_NAMES(engine::SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom")
GROVE_UI_ENUM_NAMES(engine::ScrollbarDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom")
