#include "game/CultivateScene/UI/EarningsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FloatingText.h"
#include "engine/ui/RectTransform.h"
#include "game/Data/GameDataMgr.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "game/Framework/Music/MusicMgr.h"
#include "game/Framework/Res/ResMgr.h"
#include "game/Framework/Util/TextUtil.h"

void EarningsPanel::ShowMe()
{
    txtEarnings = GetControl<engine::Text>("txtEarnings");
    txtEarnings->setText("赚钱金额：" +
                         TextUtil::GetBigDataToString(GameDataMgr::Instance()->moneyData.moneyClickEarnings));
}

void EarningsPanel::ClickBtn(const std::string& btnName)
{
    if (btnName != "btnEarnings")
        return;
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
    std::shared_ptr<engine::Template> templ = ResMgr::Instance()->Load<engine::Template>(kRewardTemplate);
    engine::Transform* layer = transform()->parent();
    if (!templ || !layer)
        return;
    // Beside this panel in its layer, after it, so it is drawn over the button and outlives a close.
    engine::GameObject* reward = engine::Instantiate(*templ, layer, false);
    if (auto* text = reward->GetComponentInChildren<engine::Text>())
        text->setText("+" + TextUtil::GetBigDataToString(paid));
    auto* floating = reward->GetComponent<engine::FloatingText>();
    engine::EventSystem* events = engine::EventSystem::current();
    if (floating && events)
        floating->placeAt(events->pressPosition());
}
