/*
 * Passes a tap on a role row to the team panel, holding the row by reference until the panel
 * answers.
 */
#include "game/CultivateScene/UI/TeamItem.h"

#include "game/CultivateScene/UI/TeamPanel.h"
#include "game/Framework/UI/UIMgr.h"

void TeamItem::OnClick()
{
    if (!roleData)
        return;
    engine::Ref<TeamItem> self(this);
    UIMgr::Instance()->GetPanel<TeamPanel>(engine::Delegate<TeamPanel*>([self](TeamPanel* panel) {
        if (TeamItem* row = self.get())
            panel->AddMember(*row);
    }));
}
