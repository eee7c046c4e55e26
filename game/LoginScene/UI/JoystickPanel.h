// The on-screen joystick: a knob follows the finger inside a circular base, and every movement raises
// E_Joystick with the unit direction from the base's centre to the finger (zero on release).
// Touching it also closes the bottom bar's open panels and brings the camera-height slider back.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/TypeRegistryFwd.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"
#include "game/Framework/UI/BasePanel.h"

class CultivateBotPanel;

/// How the joystick's base behaves.
enum class E_JoystickType {
    /// Stays where the template puts it and is always visible.
    Normal = 0,
    /// Hidden until the finger drags; pulled along when the finger leaves its radius.
    CanMove = 1,
};

class JoystickPanel : public BasePanel {
public:
    static void describe(engine::TypeBuilder<JoystickPanel>& type);

    E_JoystickType type = E_JoystickType::Normal;
    /// Radius of the knob's travel, in the base's local units.
    float maxL = 200.0f;
    /// The area that receives the pointer events.
    engine::Ref<engine::Image> imgTouchRect;
    /// The base.
    engine::Ref<engine::Image> imgBk;
    /// The knob; its position is local to the base.
    engine::Ref<engine::Image> imgControl;

    /// Fetches the three images, attaches the pointer handlers once, hides a movable base.
    void ShowMe() override;
    void HideMe() override {}

private:
    void PointerDown(const engine::PointerEventData& data);
    void PointerUp(const engine::PointerEventData& data);
    void Drag(const engine::PointerEventData& data);
    void CloseBarPanels(CultivateBotPanel* panel);

    bool m_listening = false;
};

GROVE_UI_ENUM_NAMES(E_JoystickType, "Normal", "CanMove")
