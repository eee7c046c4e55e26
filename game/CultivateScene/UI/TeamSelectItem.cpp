/*
 * Shows one team member and passes a tap on it to the team panel, which finds the entry to remove
 * by the key stored here.
 */
#include "game/CultivateScene/UI/TeamSelectItem.h"

#include "game/CultivateScene/UI/TeamPanel.h"
#include "game/Framework/UI/UIMgr.h"

void TeamSelectItem::InitInfo(int roleDataListNum, const TeamData& entry, std::uint64_t key)
{
    teamData = entry;
    memberKey = key;
    ShowRole(roleDataListNum);
}

void TeamSelectItem::OnClick()
{
    engine::Ref<TeamSelectItem> self(this);
    UIMgr::Instance()->GetPanel<TeamPanel>(engine::Delegate<TeamPanel*>([self](TeamPanel* panel) {
        if (TeamSelectItem* row = self.get())
            panel->RemoveMember(*row);
    }));
}
