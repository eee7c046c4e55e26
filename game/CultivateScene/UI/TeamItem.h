// A role row of the team panel: a tap adds the row's role to the team.
#pragma once

#include "game/CultivateScene/UI/RoleRow.h"
#include "game/Data/TeamData.h"

class TeamItem : public RoleRow {
public:
    /// The team entry this row added last.
    TeamData teamData;

    /// Shows saved role `roleDataListNum`.
    void InitInfo(int roleDataListNum) { ShowRole(roleDataListNum); }

protected:
    void OnClick() override;
};
