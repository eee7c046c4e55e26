// A button held down clicks again and again: after `delay` seconds, then every `interval` seconds,
// each repeat sooner than the last until `minInterval`, so a long way along a range is a short hold.
// It sits beside the Button on its object; letting go, or the pointer leaving, stops it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistryFwd.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class HoldRepeat : public Component, public PointerHandler {
public:
    static void describe(TypeBuilder<HoldRepeat>& type);

    /// Seconds held before the first repeat.
    float delay = 0.45f;
    /// Seconds between the first two repeats.
    float interval = 0.2f;
    /// The shortest time between two repeats.
    float minInterval = 0.04f;
    /// Each repeat's wait is the last one's times this.
    float speedUp = 0.85f;

    unsigned handledEvents() const override;
    void onPointerDown(PointerEventData&) override;
    void onPointerUp(PointerEventData&) override;
    void onPointerExit(PointerEventData&) override;
    void onDisable() override;
    void update() override;

private:
    bool m_held = false;
    float m_wait = 0.0f;
    float m_next = 0.0f;
};

} // namespace engine
