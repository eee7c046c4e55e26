#include "game/Framework/UI/RewardFloat.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/FloatingText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Framework/Res/ResMgr.h"

namespace {

// Floats still rising in `layer`.
int Rising(engine::Transform* layer)
{
    int count = 0;
    for (int i = 0; i < layer->childCount(); ++i)
        if (layer->child(i)->gameObject()->GetComponent<engine::FloatingText>())
            ++count;
    return count;
}

} // namespace

void RewardFloat::Show(engine::Transform* layer, const std::string& text, glm::vec2 windowPoint)
{
    std::shared_ptr<engine::Template> templ = ResMgr::Instance()->Load<engine::Template>(kTemplate);
    if (!templ || !layer)
        return;
    // Quick taps would stack every "+N" on one spot: each one while others still rise steps aside,
    // in turn left and right of the tap, by a fraction of the layer's width.
    constexpr float kSteps[] = {0.0f, -1.0f, 1.0f, -2.0f, 2.0f};
    const int others = Rising(layer);
    auto* area = layer->gameObject()->GetComponent<engine::RectTransform>();
    const float step = area ? area->worldRect().width * 0.08f : 0.0f;
    windowPoint.x += kSteps[others % 5] * step;
    engine::GameObject* reward = engine::Instantiate(*templ, layer, false);
    if (auto* label = reward->GetComponentInChildren<engine::Text>())
        label->setText(text);
    if (auto* floating = reward->GetComponent<engine::FloatingText>())
        floating->placeAt(windowPoint);
}
