/*
 * Runs the bottom bar: a click closes the panels the bar can lead to, opens the chosen one and
 * disables its button, so the disabled button marks what is open. ShowMe finds the controls,
 * resets them and subscribes to the focus events, which lock and unlock the bar; HideMe
 * unsubscribes. The slider sends the camera depth out as an event, so the bar needs no link to the
 * camera.
 */
#include "game/CultivateScene/UI/CultivateBotPanel.h"

#include "engine/core/GameObject.h"
#include "game/CultivateScene/UI/ChangeBattlePanel.h"
#include "game/CultivateScene/UI/EarningsPanel.h"
#include "game/CultivateScene/UI/RoleIntensifyPanel.h"
#include "game/CultivateScene/UI/RolePanel.h"
#include "game/CultivateScene/UI/SceneSwitchPanel.h"
#include "game/CultivateScene/UI/SceneUnlockPanel.h"
#include "game/CultivateScene/UI/SetFocusPanel.h"
#include "game/CultivateScene/UI/StartFocusPanel.h"
#include "game/CultivateScene/UI/TeamPanel.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "game/Framework/UI/UIMgr.h"

namespace {

template <typename T> void OpenFromBar(CultivateBotPanel& bar, engine::Button* clicked)
{
    // Must come first: it enables every button again, which would undo the disabling of the
    // clicked one below.
    bar.HideAllPanel();
    UIMgr::Instance()->ShowPanel<T>(E_UILayer::Middle);
    clicked->setInteractable(false);
}

} // namespace

void CultivateBotPanel::ShowMe()
{
    btnEarnings = GetControl<engine::Button>("btnEarnings");
    btnBattle = GetControl<engine::Button>("btnBattle");
    btnScene = GetControl<engine::Button>("btnScene");
    btnFocus = GetControl<engine::Button>("btnFocus");
    btnRole = GetControl<engine::Button>("btnRole");
    camerHeightSlider = GetControl<engine::Slider>("camerHeightSlider");

    // Refilled at every show so the list holds the five buttons once, however often the bar is shown.
    btnList = {btnEarnings, btnBattle, btnScene, btnFocus, btnRole};
    // Clears what an earlier show may have left: a disabled button, and the slider hidden by
    // HideAllPanel.
    ActivateBtn();
    camerHeightSlider->gameObject()->SetActive(true);

    EventCenter* events = EventCenter::Instance();
    events->AddEventListener<E_EventType::E_FocusBegin>(this, &CultivateBotPanel::FocusBegin);
    events->AddEventListener<E_EventType::E_FocusStop>(this, &CultivateBotPanel::FocusStop);
}

void CultivateBotPanel::HideMe()
{
    // A change of value raises E_CultivateCamerDepth 1 through the slider hook: the camera goes home.
    camerHeightSlider->setValue(camerHeightSlider->maxValue);

    EventCenter* events = EventCenter::Instance();
    // Pairs with the subscriptions in ShowMe; without it a hidden bar would still react to focus
    // events.
    events->RemoveEventListener<E_EventType::E_FocusBegin>(this, &CultivateBotPanel::FocusBegin);
    events->RemoveEventListener<E_EventType::E_FocusStop>(this, &CultivateBotPanel::FocusStop);
}

void CultivateBotPanel::ClickBtn(const std::string& btnName)
{
    if (btnName == "btnEarnings")
        OpenFromBar<EarningsPanel>(*this, btnEarnings.get());
    else if (btnName == "btnBattle")
        OpenFromBar<ChangeBattlePanel>(*this, btnBattle.get());
    else if (btnName == "btnScene")
        OpenFromBar<SceneUnlockPanel>(*this, btnScene.get());
    else if (btnName == "btnFocus")
        OpenFromBar<StartFocusPanel>(*this, btnFocus.get());
    else if (btnName == "btnRole")
        OpenFromBar<RolePanel>(*this, btnRole.get());
}

void CultivateBotPanel::SliderValueChange(const std::string& sliderName, float value)
{
    if (sliderName != "camerHeightSlider")
        return;
    float minValue = camerHeightSlider->minValue;
    float maxValue = camerHeightSlider->maxValue;
    // Sends the position as a share of the range: 4 on a slider from 2 to 10 gives 0.25, and the
    // maximum gives 1.
    EventCenter::Instance()->EventTrigger<E_EventType::E_CultivateCamerDepth>((value - minValue) /
                                                                              (maxValue - minValue));
}

void CultivateBotPanel::HideAllPanel()
{
    ActivateBtn();
    // The slider stays hidden until ShowMe runs again.
    camerHeightSlider->gameObject()->SetActive(false);

    UIMgr* ui = UIMgr::Instance();
    ui->HidePanel<EarningsPanel>();
    ui->HidePanel<ChangeBattlePanel>();
    ui->HidePanel<SceneUnlockPanel>();
    // Panels without a button of their own on the bar, such as this one, are closed too, so none
    // stays open beneath the next.
    ui->HidePanel<SceneSwitchPanel>();
    ui->HidePanel<StartFocusPanel>();
    ui->HidePanel<SetFocusPanel>();
    ui->HidePanel<RolePanel>();
    ui->HidePanel<RoleIntensifyPanel>();
    ui->HidePanel<TeamPanel>();
}

void CultivateBotPanel::ActivateBtn()
{
    for (auto& btn : btnList)
        btn->setInteractable(true);
}

void CultivateBotPanel::FocusBegin()
{
    for (auto& btn : btnList)
        btn->setInteractable(false);
    ShowLocked(true);
}

void CultivateBotPanel::FocusStop()
{
    ActivateBtn();
    // Has to follow ActivateBtn, which enables this button with the rest; the other four can be
    // used again.
    btnFocus->setInteractable(false);
    ShowLocked(false);
}

void CultivateBotPanel::ShowLocked(bool locked)
{
    // Greyed buttons alone read as a glitch; the cover says why the bar does nothing.
    if (engine::Transform* cover = transform()->find("imgLock"))
        cover->gameObject()->SetActive(locked);
}
