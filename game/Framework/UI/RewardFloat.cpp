#include "game/Framework/UI/RewardFloat.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/FloatingText.h"
#include "engine/ui/Text.h"
#include "game/Framework/Res/ResMgr.h"

void RewardFloat::Show(engine::Transform* layer, const std::string& text, glm::vec2 windowPoint)
{
    std::shared_ptr<engine::Template> templ = ResMgr::Instance()->Load<engine::Template>(kTemplate);
    if (!templ || !layer)
        return;
    engine::GameObject* reward = engine::Instantiate(*templ, layer, false);
    if (auto* label = reward->GetComponentInChildren<engine::Text>())
        label->setText(text);
    if (auto* floating = reward->GetComponent<engine::FloatingText>())
        floating->placeAt(windowPoint);
}
