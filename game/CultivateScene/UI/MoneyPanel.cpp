/*
 * Keeps the balances in the shared money record and mirrors them on three labels. Timer ticks and
 * events from other panels reach handlers that change a balance, refresh its label and save.
 * ShowMe has to run before any of them, as it sets the record pointer and the counting displays.
 * HideMe detaches the event handlers but leaves the timer running.
 */
#include "game/CultivateScene/UI/MoneyPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/CultivateScene/UI/RoleIntensifyPanel.h"
#include "game/CultivateScene/UI/SceneItem.h"
#include "game/CultivateScene/UI/SceneUnlockPanel.h"
#include "game/Data/Currency.h"
#include "game/Data/GameDataMgr.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "game/Framework/UI/RewardFloat.h"
#include "game/Framework/Util/TextUtil.h"

namespace {

engine::CountingText* CountingOn(engine::Text* label, engine::CountingText::Format format)
{
    // ShowMe runs many times on the same labels, so a counter added earlier is reused rather than
    // stacked.
    auto* count = label->gameObject()->GetComponent<engine::CountingText>();
    if (!count)
        count = label->gameObject()->AddComponent<engine::CountingText>();
    count->setFormat(std::move(format));
    return count;
}

} // namespace

void MoneyPanel::ShowMe()
{
    txtMoney = GetControl<engine::Text>("txtMoney");
    txtFocus = GetControl<engine::Text>("txtFocus");
    txtKey = GetControl<engine::Text>("txtKey");

    moneyData = &GameDataMgr::Instance()->moneyData;
    nowFocus = moneyData->focus;

    m_moneyCount = CountingOn(txtMoney.get(), [](int64_t v) { return TextUtil::GetBigDataToString(v); });
    // The counter works in 64 bits while the focus balance is an int32_t, so the cast back loses
    // nothing of a balance.
    m_focusCount = CountingOn(txtFocus.get(), [](int64_t v) { return TextUtil::GetBigDataToString(int32_t(v)); });
    // A new show is no gain: the balances stand on the pills at once.
    m_moneyCount->showNow(moneyData->money);
    m_focusCount->showNow(nowFocus);
    txtKey->setText(TextUtil::GetBigDataToString(moneyData->key));

    // The panel is shown again after every scene change; a second repetition would double the income.
    if (!IsInvoking("MoneySEarnings"))
        InvokeRepeating("MoneySEarnings", kEarningsPeriod, kEarningsPeriod);

    EventCenter* events = EventCenter::Instance();
    // Each listener added here needs its match in HideMe; one left behind would still take
    // payments while the panel is hidden.
    events->AddEventListener<E_EventType::E_MoneyClickEarnings>(this, &MoneyPanel::MoneyClickEarnings);
    events->AddEventListener<E_EventType::E_SceneUnlockItem>(this, &MoneyPanel::SceneUnlockItemFun);
    events->AddEventListener<E_EventType::E_SceneUnlock>(this, &MoneyPanel::SceneUnlockFun);
    events->AddEventListener<E_EventType::E_UpgradeRole>(this, &MoneyPanel::UpgradeRoleFun);
}

void MoneyPanel::HideMe()
{
    EventCenter* events = EventCenter::Instance();
    events->RemoveEventListener<E_EventType::E_MoneyClickEarnings>(this, &MoneyPanel::MoneyClickEarnings);
    events->RemoveEventListener<E_EventType::E_SceneUnlockItem>(this, &MoneyPanel::SceneUnlockItemFun);
    events->RemoveEventListener<E_EventType::E_SceneUnlock>(this, &MoneyPanel::SceneUnlockFun);
    events->RemoveEventListener<E_EventType::E_UpgradeRole>(this, &MoneyPanel::UpgradeRoleFun);
}

void MoneyPanel::MoneySEarnings()
{
    // Income is earned in the cultivation scene only, like every other payment the panel makes.
    if (!gameObject()->activeInHierarchy())
        return;
    moneyData->money = Currency::Add(moneyData->money, moneyData->moneyEarnings);
    ShowMoney();
    GameDataMgr::Instance()->SaveMoneyData();
}

void MoneyPanel::MoneyClickEarnings()
{
    // The balance has to change before this handler returns, because EarningsPanel compares it
    // right after triggering the event.
    moneyData->money = Currency::Add(moneyData->money, moneyData->moneyClickEarnings);
    ShowMoney();
    GameDataMgr::Instance()->SaveMoneyData();
}

void MoneyPanel::SceneUnlockItemFun(SceneUnlockPanel* panel)
{
    // The new balance comes from nowFocus, not from the record. Code that changes moneyData->focus
    // while the panel is shown has to update nowFocus too, or the next purchase writes the older
    // balance back.
    nowFocus = Currency::Subtract(nowFocus, panel->nowSceneData->focus);
    moneyData->focus = nowFocus;
    ShowFocus();
    GameDataMgr::Instance()->SaveMoneyData();
}

void MoneyPanel::SceneUnlockFun(SceneItem* panel)
{
    moneyData->key = Currency::Subtract(moneyData->key, panel->sceneData->unlockKey);
    txtKey->setText(TextUtil::GetBigDataToString(moneyData->key));
    GameDataMgr::Instance()->SaveMoneyData();
}

void MoneyPanel::UpgradeRoleFun(RoleIntensifyPanel* panel)
{
    // RoleIntensifyPanel raises the event before it replaces roleData, so nowExp is still the
    // price of the level being left. The save below falls inside the transaction that panel
    // opened, together with its role list.
    moneyData->money = Currency::Subtract(moneyData->money, int64_t(panel->roleData.nowExp));
    ShowMoney();
    GameDataMgr::Instance()->SaveMoneyData();
}

void MoneyPanel::ShowMoney()
{
    // Without a counter, as before the first show, only the display is skipped; the balance has
    // already changed.
    if (engine::CountingText* count = m_moneyCount.get())
        count->show(moneyData->money);
}

void MoneyPanel::ShowFocus()
{
    if (engine::CountingText* count = m_focusCount.get())
        count->show(nowFocus);
}

void MoneyPanel::FloatFocusEarned(int64_t earned)
{
    // Before the first show txtFocus is empty and there is no place to float from, so nothing
    // appears.
    auto* pill = txtFocus ? txtFocus->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (pill && earned > 0)
        RewardFloat::Show(transform()->parent(), "+" + TextUtil::GetBigDataToString(earned),
                          pill->worldRect().center());
}

void MoneyPanel::onDestroy()
{
    // Goes through GameDataMgr and not moneyData, so it also works for a panel destroyed without
    // ever being shown.
    GameDataMgr::Instance()->SaveMoneyData();
}

void MoneyPanel::describe(engine::TypeBuilder<MoneyPanel>& type)
{
    // ShowMe starts and checks the timer by this string, so the name has to be spelled the same in
    // all three places.
    type.method("MoneySEarnings", &MoneyPanel::MoneySEarnings);
}
