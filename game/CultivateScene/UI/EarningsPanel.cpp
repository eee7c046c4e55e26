/*
 * A tap changes no balance here: it raises E_MoneyClickEarnings, and the listening cashier adds
 * the money to the shared record. The panel reads that record before and after the event and
 * floats the difference.
 */
#include "game/CultivateScene/UI/EarningsPanel.h"

#include "engine/ui/EventSystem.h"
#include "game/Captions.h"
#include "game/Data/GameDataMgr.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "game/Framework/Music/MusicMgr.h"
#include "game/Framework/UI/RewardFloat.h"
#include "game/Framework/Util/TextUtil.h"

void EarningsPanel::ShowMe()
{
    txtEarnings = GetControl<engine::Text>("txtEarnings");
    txtEarnings->setText(Caption::kEarnings +
                         TextUtil::GetBigDataToString(GameDataMgr::Instance()->moneyData.moneyClickEarnings));
}

void EarningsPanel::ClickBtn(const std::string& btnName)
{
    if (btnName != "btnEarnings")
        return;
    // Has to be read before the event, since the listener changes this same field while
    // EventTrigger runs.
    const int64_t before = GameDataMgr::Instance()->moneyData.money;
    EventCenter::Instance()->EventTrigger<E_EventType::E_MoneyClickEarnings>();
    MusicMgr::Instance()->PlaySound("SFX_PickUp");
    // What the cashier paid, not the nominal amount: nothing at the top of the range or while it is away.
    const int64_t paid = GameDataMgr::Instance()->moneyData.money - before;
    if (paid > 0)
        ShowReward(paid);
}

void EarningsPanel::ShowReward(int64_t paid)
{
    // With no current event system there is no press position, so nothing floats; the payment
    // stands.
    if (engine::EventSystem* events = engine::EventSystem::current())
        RewardFloat::Show(transform()->parent(), "+" + TextUtil::GetBigDataToString(paid), events->pressPosition());
}
