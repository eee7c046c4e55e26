#include "game/CultivateScene/UI/RolePanel.h"

#include "game/CultivateScene/UI/RoleItem.h"
#include "game/Data/GameDataMgr.h"

void RolePanel::ShowMe()
{
    // A show of the shown panel starts the list over rather than listing every role twice.
    itemList.Clear();
    scrollView = GetControl<engine::ScrollRect>("scrollView");
    int count = int(GameDataMgr::Instance()->roleInfoLise.size());
    for (int i = 0; i < count; ++i)
        CratingRole(i);
}

void RolePanel::HideMe()
{
    itemList.Clear();
}

void RolePanel::CratingRole(int roleDataListNum)
{
    itemList.Create(*this, scrollView.get(), "RoleItem", [roleDataListNum](engine::GameObject* row) {
        if (RoleItem* item = row->GetComponent<RoleItem>())
            item->InitInfo(roleDataListNum);
    });
}
