/*
 * Lifts a label from its starting place, fades it out and destroys its object when the time is up.
 * start() records the origin and starts the clock, update() advances it in unscaled time, and
 * apply() derives position and alpha from the progress.
 */
#include "engine/ui/FloatingText.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void FloatingText::placeAt(glm::vec2 windowPoint)
{
    auto* rt = dynamic_cast<RectTransform*>(transform());
    auto* parent = rt ? dynamic_cast<RectTransform*>(rt->parent()) : nullptr;
    if (!parent)
        return;
    Rect area = parent->worldRect();
    // Window pixels per unit of the parent's own space.
    float scale = parent->rect().width > 0.0f ? area.width / parent->rect().width : 1.0f;
    rt->setAnchorMin({0.0f, 0.0f});
    rt->setAnchorMax({0.0f, 0.0f});
    // If a parent 400 units wide covers 800 pixels, scale is 2, and a point 100 pixels right of
    // its left edge lands at 50 units.
    rt->setAnchoredPosition((windowPoint - area.min()) / scale);
    m_origin = rt->anchoredPosition();
}

void FloatingText::start()
{
    if (auto* rt = dynamic_cast<RectTransform*>(transform()))
        m_origin = rt->anchoredPosition();
    m_life.start(0.0f, 1.0f, duration, EasingFunction::Ease::Linear);
    // It shows over the control that was tapped; the next tap must reach that control, not this.
    for (Graphic* g : gameObject()->GetComponentsInChildren<Graphic>())
        g->setRaycastTarget(false);
    apply();
}

void FloatingText::update()
{
    m_life.advance(Time::unscaledDeltaTime());
    if (!m_life.running()) {
        Object::Destroy(gameObject());
        return;
    }
    apply();
}

void FloatingText::apply()
{
    float t = m_life.progress();
    // Computed from m_origin each time, never added to the current position, so frame rate does
    // not change the path.
    if (auto* rt = dynamic_cast<RectTransform*>(transform()))
        rt->setAnchoredPosition(m_origin + glm::vec2(0.0f, EasingFunction::EaseOutCubic(0.0f, rise, t)));
    // Capped below 1 so the division stays finite. With a hold of 0.6, alpha is 1 until t reaches
    // 0.6 and 0.5 at t = 0.8.
    float hold = std::clamp(holdFraction, 0.0f, 0.99f);
    float alpha = 1.0f - EasingFunction::EaseInOutSine(0.0f, 1.0f, std::clamp((t - hold) / (1.0f - hold), 0.0f, 1.0f));
    for (Graphic* g : gameObject()->GetComponentsInChildren<Graphic>())
        g->setTint({1.0f, 1.0f, 1.0f, alpha});
}

void FloatingText::describe(TypeBuilder<FloatingText>& type)
{
    type.field("rise", &FloatingText::rise)
        .field("duration", &FloatingText::duration)
        .field("holdFraction", &FloatingText::holdFraction);
}

} // namespace engine
