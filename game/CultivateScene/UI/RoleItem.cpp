#include "game/CultivateScene/UI/RoleItem.h"

#include "game/CultivateScene/UI/RoleIntensifyPanel.h"
#include "game/CultivateScene/UI/RolePanel.h"
#include "game/Framework/UI/UIMgr.h"

void RoleItem::OnClick()
{
    if (!roleData)
        return;
    int id = roleData->id;
    UIMgr* ui = UIMgr::Instance();
    // Hiding the roster destroys its rows, this one included: only the id goes on.
    ui->HidePanel<RolePanel>();
    ui->ShowPanel<RoleIntensifyPanel>(
        E_UILayer::Bottom,
        engine::Delegate<RoleIntensifyPanel*>([id](RoleIntensifyPanel* panel) { panel->InitRoleItem(id); }));
}
