#include "game/CultivateScene/UI/EarningsPanel.h"

#include "game/Data/GameDataMgr.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "game/Framework/Music/MusicMgr.h"
#include "game/Framework/Util/TextUtil.h"

void EarningsPanel::ShowMe()
{
    txtEarnings = GetControl<engine::Text>("txtEarnings");
    txtEarnings->setText(
        "赚钱金额：" + TextUtil::GetBigDataToString(GameDataMgr::Instance()->moneyData.moneyClickEarnings));
}

void EarningsPanel::ClickBtn(const std::string& btnName)
{
    if (btnName != "btnEarnings")
        return;
    EventCenter::Instance()->EventTrigger<E_EventType::E_MoneyClickEarnings>();
    MusicMgr::Instance()->PlaySound("SFX_PickUp");
}
