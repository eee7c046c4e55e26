/*
 * Turns battle events into the health bar, the wave label and the result panel. It listens from
 * ShowMe to HideMe; sliderHpInit must set the bar before deaths are counted against it. The
 * battle's surrender flag and m_lost decide which result may still appear: a loss sets both, and
 * the quit button sets the first.
 */
#include "game/BattleScene/UI/BattlePanel.h"

#include "engine/core/Log.h"
#include "game/BattleScene/BattleSceneMgr.h"
#include "game/BattleScene/Object/PlayerBaseObject.h"
#include "game/BattleScene/UI/BattleOverPanel.h"
#include "game/BattleScene/UI/BattleReturnPanel.h"
#include "game/Captions.h"
#include "game/Data/Currency.h"
#include "game/Data/GameDataMgr.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "game/Framework/UI/UIMgr.h"

namespace {

void ShowResult(const char* text, bool keyWon = false)
{
    // The lambda keeps the pointer, not a copy of the text, so the text must outlive the showing
    // of the panel.
    UIMgr::Instance()->ShowPanel<BattleOverPanel>(
        E_UILayer::Top, engine::Delegate<BattleOverPanel*>([text, keyWon](BattleOverPanel* panel) {
            panel->ChangeInfo(text);
            panel->ShowKeyWon(keyWon);
        }));
}

} // namespace

void BattlePanel::ShowMe()
{
    EventCenter* events = EventCenter::Instance();
    events->AddEventListener<E_EventType::E_Win>(this, &BattlePanel::WinFun);
    events->AddEventListener<E_EventType::E_PlayerDie>(this, &BattlePanel::PlayerDieFun);
}

void BattlePanel::HideMe()
{
    EventCenter* events = EventCenter::Instance();
    events->RemoveEventListener<E_EventType::E_Win>(this, &BattlePanel::WinFun);
    events->RemoveEventListener<E_EventType::E_PlayerDie>(this, &BattlePanel::PlayerDieFun);
}

void BattlePanel::sliderHpInit(int maxHp)
{
    m_lost = false;
    txtHp = GetControl<engine::Text>("txtHp");
    sliderHp = GetControl<engine::Slider>("sliderHp");
    if (txtHp)
        txtHp->setText(std::to_string(maxHp) + "/" + std::to_string(maxHp));
    if (sliderHp) {
        // The maximum goes first, so the bar is not given a value above its current maximum.
        sliderHp->maxValue = float(maxHp);
        sliderHp->setValue(float(maxHp));
    }
}

void BattlePanel::UpdateWaveNum(int nowNum, int maxNum)
{
    txtWave = GetControl<engine::Text>("txtWave");
    if (txtWave)
        txtWave->setText(Caption::kWave + std::to_string(nowNum) + "/" + std::to_string(maxNum));
}

void BattlePanel::ClickBtn(const std::string& btnName)
{
    if (btnName != "btnQuit")
        return;
    // Set as soon as the dialog is requested, so a win arriving while the flag stands pays no key.
    BattleSceneMgr::Instance()->surrender = true;
    UIMgr::Instance()->ShowPanel<BattleReturnPanel>(E_UILayer::Top,
                                                    engine::Delegate<BattleReturnPanel*>([](BattleReturnPanel* panel) {
                                                        panel->ChangeInfo(BattleReturnPanel::kApology);
                                                    }));
}

void BattlePanel::WinFun()
{
    // The flag is also set by a loss, so a win event that follows a loss neither pays nor replaces
    // the result.
    if (BattleSceneMgr::Instance()->surrender)
        return;
    GameDataMgr* data = GameDataMgr::Instance();
    data->moneyData.key = Currency::Add(data->moneyData.key, int32_t{1});
    // Saved before the result appears, so the key does not depend on how the panel is left.
    data->SaveMoneyData();
    ShowResult(kWinText, true);
}

void BattlePanel::PlayerDieFun(PlayerBaseObject* playerObject)
{
    engine::Log::info("士兵阵亡触发");
    if (!sliderHp)
        sliderHp = GetControl<engine::Slider>("sliderHp");
    if (!sliderHp)
        return;
    // Uses the full health hp, because nowHp is already zero or less when Die raises the event. A
    // bar at 30 of 30 and a fighter with hp 10 leave 20, shown as "20/30".
    const float left = sliderHp->value() - float(playerObject->hp);
    sliderHp->setValue(left);
    // The label follows the bar: full health beside a falling bar would be a wrong figure.
    if (!txtHp)
        txtHp = GetControl<engine::Text>("txtHp");
    if (txtHp)
        txtHp->setText(std::to_string(int(sliderHp->value())) + "/" + std::to_string(int(sliderHp->maxValue)));
    if (left > 0.0f)
        return;
    // Set before the result is shown, so that WinFun ignores a win from here on.
    BattleSceneMgr::Instance()->surrender = true;
    m_lost = true;
    ShowResult(kLossText);
}

// After a loss the result is already requested, so giving up must not replace its text.
void BattlePanel::GivenUpFun()
{
    if (!m_lost)
        ShowResult(kGivenUpText);
}
