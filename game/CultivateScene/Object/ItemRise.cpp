#include "game/CultivateScene/Object/ItemRise.h"

#include <cstddef>

#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/CultivateScene/Camera/CultivateCamera.h"
#include "game/Framework/Music/MusicMgr.h"
#include "game/Framework/Res/ResMgr.h"

namespace {

// The pose the scene's effector holds `item` at, so the rise ends exactly there; the item's pose now
// when the effector does not hold it.
void MoveToPlace(engine::Transform& item, const TransformEffector* scenery)
{
    if (!scenery)
        return;
    for (std::size_t i = 0; i < scenery->transformList.size(); ++i) {
        if (scenery->transformList[i].get() != &item || i >= scenery->originLocationList.size())
            continue;
        item.setPosition(scenery->originLocationList[i]);
        item.setEulerAngles(scenery->originRotationsList[i]);
        item.setLocalScale(scenery->originScalesList[i]);
        return;
    }
}

void EaseCameraTo(const glm::vec3& place, glm::vec2 viewport)
{
    engine::GameObject* main = engine::GameObject::FindWithTag("MainCamera");
    if (CultivateCamera* camera = main ? main->GetComponent<CultivateCamera>() : nullptr)
        camera->ShowPoint(place, viewport, ItemRise::kSeconds * 0.75f);
}

} // namespace

engine::GameObject* ItemRise::Play(engine::GameObject* item, TransformEffector* scenery, glm::vec2 viewport)
{
    if (!item)
        return nullptr;
    MoveToPlace(*item->transform(), scenery);
    const glm::vec3 place = item->transform()->position();

    engine::GameObject* host = engine::GameObject::Create("ItemRise");
    host->transform()->setPosition(place);
    // The effector stands on the item's place: its distance is 0, so `effect` alone sets the blend,
    // from 1 (at the start pose) down to 0 (in place).
    auto* effector = host->AddComponent<TransformEffector>();
    effector->distanceStart = 0.0f;
    effector->distanceEnd = 1.0f;
    effector->effect = 1.0f;
    effector->startLocationOffset = {0.0f, -kDepth, 0.0f};
    effector->locationRandom = false;
    effector->startRotationOffset = {0.0f, 90.0f, 0.0f};
    effector->rotationRandom = false;
    // Switched on as if from creation, so the first placement does not take it for a change at run time.
    effector->scaleEnabled = true;
    effector->originScaleEnabled = true;
    effector->startScale = 0.3f;
    effector->scaleEaseType = TransformEffector::Ease::EaseOutBack;
    effector->AddList(item->transform());
    // Placed now, so the first frame drawn already shows the item down at its start.
    effector->update();

    auto* rise = host->AddComponent<ItemRise>();
    rise->m_effector = effector;
    rise->m_item = item;
    rise->m_rise.start(1.0f, 0.0f, kSeconds, engine::EasingFunction::Ease::EaseOutCubic);

    if (std::shared_ptr<engine::Template> sparkles = ResMgr::Instance()->Load<engine::Template>(kEffect)) {
        engine::GameObject* effect = engine::Instantiate(*sparkles, host->transform(), false);
        // The sparkles outlive the rise by the time their last particles need.
        effect->transform()->setParent(nullptr, true);
        engine::Object::Destroy(effect, kSeconds + 2.0f);
    }
    MusicMgr::Instance()->PlaySound(kChime);
    EaseCameraTo(place, viewport);
    return host;
}

void ItemRise::update()
{
    TransformEffector* effector = m_effector.get();
    // The item went with its scene, or was taken away: nothing is left to raise.
    if (!effector || !m_item) {
        engine::Object::Destroy(gameObject());
        return;
    }
    effector->effect = m_rise.advance(engine::Time::deltaTime());
    if (m_rise.running())
        return;
    // In place: from here on the scene's effector holds the item where it belongs.
    effector->ResetToDefault();
    effector->ClearList();
    engine::Object::Destroy(gameObject());
}
