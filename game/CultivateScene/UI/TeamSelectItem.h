// A member row of the team panel: a tap removes that member from the team.
#pragma once

#include <cstdint>

#include "game/CultivateScene/UI/RoleRow.h"
#include "game/Data/TeamData.h"

class TeamSelectItem : public RoleRow {
public:
    /// The row's team entry.
    TeamData teamData;
    /// Which entry of the team this row stands for: two members of the same role differ in it.
    std::uint64_t memberKey = 0;

    /// Shows saved role `roleDataListNum` as the member `teamData`.
    void InitInfo(int roleDataListNum, const TeamData& teamData, std::uint64_t memberKey);

protected:
    void OnClick() override;
};
