/*
 * Turns pointer events on a touch area into movement directions. ShowMe finds the images and
 * attaches the handlers, Drag places the knob and raises E_Joystick, and PointerUp recentres the
 * knob and raises a zero vector. Drag and PointerUp use the images unchecked, relying on ShowMe
 * having attached them only after it found all three.
 */
#include "game/LoginScene/UI/JoystickPanel.h"

#include <glm/geometric.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/CultivateScene/UI/CultivateBotPanel.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "game/Framework/UI/UIMgr.h"

using engine::PointerEventData;

void JoystickPanel::ShowMe()
{
    imgBk = GetControl<engine::Image>("imgBk");
    imgControl = GetControl<engine::Image>("imgControl");
    imgTouchRect = GetControl<engine::Image>("imgTouchRect");
    if (!imgBk || !imgControl || !imgTouchRect)
        return;
    // The panel can be shown again, and attaching the handlers a second time could run each of
    // them twice per event.
    if (!m_listening) {
        using Handler = engine::Delegate<const PointerEventData&>;
        UIMgr::AddCustomEventListener(imgTouchRect.get(), engine::EventTriggerType::PointerDown,
                                      Handler(this, &JoystickPanel::PointerDown));
        UIMgr::AddCustomEventListener(imgTouchRect.get(), engine::EventTriggerType::PointerUp,
                                      Handler(this, &JoystickPanel::PointerUp));
        UIMgr::AddCustomEventListener(imgTouchRect.get(), engine::EventTriggerType::Drag,
                                      Handler(this, &JoystickPanel::Drag));
        m_listening = true;
    }
    if (type == E_JoystickType::CanMove)
        imgBk->gameObject()->SetActive(false);
}

void JoystickPanel::PointerDown(const PointerEventData&)
{
    // A press alone sends no direction; E_Joystick is first raised by Drag.
    UIMgr::Instance()->GetPanel<CultivateBotPanel>(
        engine::Delegate<CultivateBotPanel*>(this, &JoystickPanel::CloseBarPanels));
}

void JoystickPanel::CloseBarPanels(CultivateBotPanel* panel)
{
    panel->HideAllPanel();
    if (panel->camerHeightSlider)
        panel->camerHeightSlider->gameObject()->SetActive(true);
}

void JoystickPanel::Drag(const PointerEventData& data)
{
    imgBk->gameObject()->SetActive(true);
    // The toolkit's world space is window pixels, so the base's inverse transform is the pressing
    // camera's screen-to-local conversion.
    engine::RectTransform* base = imgBk->rectTransform();
    glm::vec2 p(base->inverseTransformPoint(glm::vec3(data.position, 0.0f)));
    engine::RectTransform* knob = imgControl->rectTransform();
    knob->setAnchoredPosition(p);
    float length = glm::length(p);
    // A finger on the base's centre gives length 0, and dividing by it would send NaN to the
    // listeners, so the direction is zero there.
    glm::vec2 n = length > 0.00001f ? p / length : glm::vec2(0.0f);
    // With maxL 200 and the finger at (300, 0), n is (1, 0). A movable base of scale 1 shifts by
    // 100, which leaves the finger 200 from its centre, under the knob. A fixed base stays, and
    // the knob stops at (200, 0).
    if (length >= maxL) {
        if (type == E_JoystickType::CanMove) {
            // The offset is in the base's own units; its parent places it in units scaled by the base.
            glm::vec2 scale(base->localScale());
            base->setAnchoredPosition(base->anchoredPosition() + n * (length - maxL) * scale);
        }
        knob->setAnchoredPosition(n * maxL);
    }
    EventCenter::Instance()->EventTrigger<E_EventType::E_Joystick>(n);
}

void JoystickPanel::PointerUp(const PointerEventData&)
{
    imgControl->rectTransform()->setAnchoredPosition(glm::vec2(0.0f));
    // Without this event the last drag direction would remain the latest one sent after the finger
    // has gone.
    EventCenter::Instance()->EventTrigger<E_EventType::E_Joystick>(glm::vec2(0.0f));
    if (type == E_JoystickType::CanMove)
        imgBk->gameObject()->SetActive(false);
}

void JoystickPanel::describe(engine::TypeBuilder<JoystickPanel>& type)
{
    // "type" names the component itself in a template, so the joystick's type field goes by another name.
    type.field("joystickType", &JoystickPanel::type).field("maxL", &JoystickPanel::maxL);
}
