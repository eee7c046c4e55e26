#include "game/CultivateScene/UI/SceneUnlockPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Captions.h"
#include "game/CultivateScene/CultivateSceneMgr.h"
#include "game/CultivateScene/Object/ItemRise.h"
#include "game/CultivateScene/UI/SceneSwitchPanel.h"
#include "game/Data/Currency.h"
#include "game/Data/GameDataMgr.h"
#include "game/Data/SaveTransaction.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "game/Framework/Mono/MonoMgr.h"
#include "game/Framework/UI/UIMgr.h"

namespace {

MonoMgr::UnityAction WaveStep(SceneUnlockPanel* panel)
{
    return MonoMgr::UnityAction(panel, &SceneUnlockPanel::SceneUnlockPanelUpdate);
}

} // namespace

void SceneUnlockPanel::ShowMe()
{
    GameDataMgr* data = GameDataMgr::Instance();
    std::vector<SceneData>& scenes = data->sceneDataList;
    int current = scenes.empty() ? -1 : scenes[0].nowSceneId;
    if (current < 0 || std::size_t(current) >= scenes.size()) {
        engine::Log::error("SceneUnlockPanel: the saved current scene ", current, " is not one of the ", scenes.size(),
                           " saved scenes; nothing can be bought");
        nowSceneData = nullptr;
        return;
    }
    nowSceneData = &scenes[std::size_t(current)];
    CultivateSceneMgr* world = CultivateSceneMgr::Instance();
    itemSonList = world->itemSonList;
    unlockAll = nowSceneData->nowNum >= ItemCount();

    btnFocus = GetControl<engine::Button>("btnFocus");
    sliderScene = GetControl<engine::Slider>("sliderScene");
    txtScene = GetControl<engine::Text>("txtScene");
    txtSceneAll = GetControl<engine::Text>("txtSceneAll");
    txtSliderScene = GetControl<engine::Text>("txtSliderScene");
    txtFocusValue = GetControl<engine::Text>("txtFocusValue");

    ShowSceneIncome();
    txtSceneAll->setText(Caption::kAllScenes + std::to_string(data->moneyData.moneyEarnings));
    txtSliderScene->setText(std::to_string(nowSceneData->nowNum) + "/" + std::to_string(ItemCount()));
    sliderScene->minValue = 0.0f;
    sliderScene->maxValue = float(ItemCount());
    sliderScene->setValue(float(nowSceneData->nowNum));
    txtFocusValue->setText(unlockAll ? Caption::kUnlockComplete : std::to_string(nowSceneData->focus));

    transformEffector = world->transformEffector;
    nowDistanceEnd = world->nowDistanceEnd;
    nowEffect = world->nowEffect;
    // The button's state is otherwise only refreshed at the next frame, after a first tap could land.
    update();
}

void SceneUnlockPanel::update()
{
    if (!nowSceneData || !btnFocus || nowSceneData->nowNum == ItemCount())
        return;
    btnFocus->setInteractable(GameDataMgr::Instance()->moneyData.focus >= nowSceneData->focus);
}

void SceneUnlockPanel::ClickBtn(const std::string& btnName)
{
    if (btnName == "btnFocus") {
        if (!nowSceneData)
            return;
        if (nowSceneData->nowNum + 1 <= ItemCount())
            BuyItem();
        else
            StartWave();
    } else if (btnName == "btnSwitchScene") {
        UIMgr::Instance()->HidePanel<SceneUnlockPanel>();
        UIMgr::Instance()->ShowPanel<SceneSwitchPanel>(E_UILayer::Bottom);
    }
}

void SceneUnlockPanel::ShowSceneIncome()
{
    int64_t income =
        Currency::Multiply(int64_t(nowSceneData->money) * nowSceneData->nowNum, int64_t(nowSceneData->moneyRate));
    txtScene->setText(nowSceneData->name + Caption::kSceneIncome + std::to_string(income));
}

void SceneUnlockPanel::BuyItem()
{
    GameDataMgr* data = GameDataMgr::Instance();
    MoneyData& money = data->moneyData;
    // The button is disabled below the price, but only from the frame after the balance fell.
    if (money.focus < nowSceneData->focus)
        return;
    // The price, the item and the income rise reach the disk together or not at all.
    SaveTransaction transaction;
    ++nowSceneData->nowNum;
    // The cashier takes the price and saves the money file; the rise is saved with it below.
    EventCenter::Instance()->EventTrigger<E_EventType::E_SceneUnlockItem>(this);
    money.moneyEarnings = Currency::Add(money.moneyEarnings, int64_t(nowSceneData->money) * nowSceneData->moneyRate);
    data->SaveMoneyData();

    int nowNum = nowSceneData->nowNum;
    ShowSceneIncome();
    txtSceneAll->setText(Caption::kAllScenes + std::to_string(money.moneyEarnings));
    txtSliderScene->setText(std::to_string(nowNum) + "/" + std::to_string(ItemCount()));
    if (nowNum == ItemCount()) {
        unlockAll = true;
        txtFocusValue->setText(Caption::kUnlockComplete);
    }
    sliderScene->setValue(float(nowNum));
    data->SaveSceneDataList();
    for (int i = 0; i < nowNum; ++i)
        if (engine::GameObject* item = itemSonList[std::size_t(i)].get())
            item->SetActive(true);
    ItemRise::Play(itemSonList[std::size_t(nowNum - 1)].get(), transformEffector.get(), OpenView());
}

glm::vec2 SceneUnlockPanel::OpenView()
{
    // The middle of the band of world between the top of the panel and the top of the window.
    glm::vec2 screen = engine::Canvas::screenSize();
    auto* frame = GetControl<engine::Image>("imgBk");
    auto* rect = frame ? dynamic_cast<engine::RectTransform*>(frame->transform()) : nullptr;
    if (!rect || screen.y <= 0.0f)
        return {0.5f, 0.75f};
    float top = std::clamp(rect->worldRect().max().y / screen.y, 0.0f, 1.0f);
    return {0.5f, (top + 1.0f) * 0.5f};
}

void SceneUnlockPanel::StartWave()
{
    // Nothing is bought: the count stays at the number of items, and nothing is paid or saved.
    isTransformEffector = true;
    MonoMgr::Instance()->AddUpdateListener(WaveStep(this));
    btnFocus->setInteractable(false);
    nowSceneData->nowNum = ItemCount();
    unlockAll = true;
    txtFocusValue->setText(Caption::kUnlockComplete);
}

void SceneUnlockPanel::SceneUnlockPanelUpdate()
{
    if (!isTransformEffector)
        return;
    // Held at 1 so the last step puts the scenery exactly back where the entrance left it.
    nowTime = std::min(nowTime + engine::Time::deltaTime() / kWaveSeconds, 1.0f);
    float r = std::clamp(nowTime - 2.0f * std::floor(nowTime / 2.0f), 0.0f, 2.0f);
    float p = 1.0f - std::abs(r - 1.0f);
    float peak = nowEffect + kWavePeak;
    float effect = p <= 0.5f ? -nowDistanceEnd + std::clamp(2.0f * p, 0.0f, 1.0f) * (peak + nowDistanceEnd)
                             : peak + std::clamp(2.0f * (p - 0.5f), 0.0f, 1.0f) * (-nowDistanceEnd - peak);
    // The effector goes with its scene when the user leaves during the wave.
    if (TransformEffector* effector = transformEffector.get())
        effector->effect = effect;
    if (nowTime >= 1.0f) {
        nowTime = 0.0f;
        isTransformEffector = false;
        MonoMgr::Instance()->RemoveUpdateListener(WaveStep(this));
        if (btnFocus)
            btnFocus->setInteractable(true);
    }
}

void SceneUnlockPanel::onDestroy()
{
    // The hub would otherwise call a panel that no longer exists.
    if (isTransformEffector) {
        isTransformEffector = false;
        MonoMgr::Instance()->RemoveUpdateListener(WaveStep(this));
    }
}
