#include "engine/ui/HoldRepeat.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Selectable.h"

namespace engine {

unsigned HoldRepeat::handledEvents() const
{
    return bit(PointerEventKind::Down) | bit(PointerEventKind::Up) | bit(PointerEventKind::Exit);
}

void HoldRepeat::onPointerDown(PointerEventData&)
{
    m_held = true;
    m_wait = delay;
    m_next = interval;
}

void HoldRepeat::onPointerUp(PointerEventData&)
{
    m_held = false;
}

void HoldRepeat::onPointerExit(PointerEventData&)
{
    m_held = false;
}

void HoldRepeat::onDisable()
{
    m_held = false;
}

void HoldRepeat::update()
{
    if (!m_held)
        return;
    // Real time: the hold is the player's, whatever the game's time scale.
    m_wait -= Time::unscaledDeltaTime();
    Button* button = gameObject()->GetComponent<Button>();
    // A slow frame may owe several repeats; a button that stops being interactable (a limit) ends them.
    while (m_held && m_wait <= 0.0f) {
        if (!button || !button->isInteractable()) {
            m_held = false;
            break;
        }
        button->press();
        m_wait += m_next;
        m_next = std::max(minInterval, m_next * speedUp);
    }
}

void HoldRepeat::describe(TypeBuilder<HoldRepeat>& type)
{
    type.field("delay", &HoldRepeat::delay)
        .field("interval", &HoldRepeat::interval)
        .field("minInterval", &HoldRepeat::minInterval)
        .field("speedUp", &HoldRepeat::speedUp);
}

} // namespace engine
