#include "game/CultivateScene/UI/RoleIntensifyPanel.h"

#include <limits>
#include <memory>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/Captions.h"
#include "game/CultivateScene/UI/RolePanel.h"
#include "game/Data/GameDataMgr.h"
#include "game/Data/SaveTransaction.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "game/Framework/Res/ResMgr.h"
#include "game/Framework/UI/UIMgr.h"
#include "game/Framework/Util/TextUtil.h"

namespace {

// The first object named `name` below `object`, however deep the layout nests it.
engine::GameObject* findBelow(engine::GameObject* object, const std::string& name)
{
    for (int i = 0; i < object->childCount(); ++i) {
        engine::GameObject* child = object->child(i);
        if (child->name() == name)
            return child;
        if (engine::GameObject* found = findBelow(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

void RoleIntensifyPanel::ShowMe()
{
    txtUpgrade = GetControl<engine::RichText>("txtUpgrade");
    txtNameLevel = GetControl<engine::RichText>("txtNameLevel");
    txtHp = GetControl<engine::RichText>("txtHp");
    txtAtk = GetControl<engine::RichText>("txtAtk");
    txtDef = GetControl<engine::RichText>("txtDef");
    btnUpgrade = GetControl<engine::Button>("btnUpgrade");
}

void RoleIntensifyPanel::HideMe()
{
    ++m_modelRequest;
    if (engine::GameObject* model = itemObj.get())
        engine::Object::Destroy(model);
    itemObj = nullptr;
}

void RoleIntensifyPanel::InitRoleItem(int roleId)
{
    std::vector<RoleData>& roles = GameDataMgr::Instance()->roleDataList;
    GROVE_CHECK_OR_RETURN(roleId >= 0 && std::size_t(roleId) < roles.size(), , "RoleIntensifyPanel: role ", roleId,
                          " is not one of the ", roles.size(), " saved roles");
    roleData = roles[std::size_t(roleId)];
    modelPos = findBelow(gameObject(), "modelPos");
    ShowModel();
    ChangTxt();
}

void RoleIntensifyPanel::ShowModel()
{
    // A second show before the first model arrived, or a new role, replaces the model: one stands.
    if (engine::GameObject* old = itemObj.get())
        engine::Object::Destroy(old);
    itemObj = nullptr;
    std::uint32_t request = ++m_modelRequest;
    engine::Ref<RoleIntensifyPanel> self(this);
    ResMgr::Instance()->LoadAsync<engine::Template>(
        "Role/UI/" + roleData.prefab, [self, request](std::shared_ptr<engine::Template> templ) {
            RoleIntensifyPanel* panel = self.get();
            // Arriving after the panel was hidden or asked for another model, it is not made at all.
            if (!templ || !panel || panel->m_modelRequest != request || !panel->modelPos)
                return;
            panel->itemObj = engine::Instantiate(*templ, panel->modelPos->transform(), false);
        });
}

void RoleIntensifyPanel::ChangTxt()
{
    if (!txtUpgrade)
        return;
    txtUpgrade->setText(Caption::kUpgrade + TextUtil::GetBigDataToString(roleData.nowExp));
    txtNameLevel->setText(roleData.name + Caption::kLevelOf + TextUtil::GetBigDataToString(roleData.nowLevel));
    txtHp->setText(TextUtil::GetBigDataToString(roleData.nowHp));
    txtAtk->setText(TextUtil::GetBigDataToString(roleData.nowAtk));
    txtDef->setText(TextUtil::GetBigDataToString(roleData.nowDef));
}

void RoleIntensifyPanel::update()
{
    if (btnUpgrade)
        btnUpgrade->setInteractable(GameDataMgr::Instance()->moneyData.money >= roleData.nowExp);
}

void RoleIntensifyPanel::ClickBtn(const std::string& btnName)
{
    if (btnName == "btnUpgrade") {
        Upgrade();
    } else if (btnName == "btnQuit" || btnName == "btnBK") {
        UIMgr::Instance()->HidePanel<RoleIntensifyPanel>();
        UIMgr::Instance()->ShowPanel<RolePanel>(E_UILayer::Middle);
    }
}

void RoleIntensifyPanel::Upgrade()
{
    GameDataMgr* data = GameDataMgr::Instance();
    // The button is disabled while the money falls short, but only from the frame after it fell:
    // a second tap in the same frame must not buy on credit.
    if (data->moneyData.money < roleData.nowExp)
        return;
    // The top level has no next one to sell.
    if (data->roleDataList[std::size_t(roleData.id)].nowLevel == std::numeric_limits<int32_t>::max())
        return;
    // The money and the role list are saved together or not at all.
    [[maybe_unused]] SaveTransaction transaction;
    // The cashier takes the price of the current level, so the event goes before the level rises.
    EventCenter::Instance()->EventTrigger<E_EventType::E_UpgradeRole>(this);
    RoleData& saved = data->roleDataList[std::size_t(roleData.id)];
    saved.nowLevel += 1;
    level = saved.nowLevel;
    roleData = RoleData(roleData.id, level);
    data->roleDataList[std::size_t(roleData.id)] = roleData;
    data->SaveRoleDataList();
    ChangTxt();
    if (btnUpgrade)
        btnUpgrade->setInteractable(data->moneyData.money >= roleData.nowExp);
}
