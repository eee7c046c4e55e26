// The team panel: every role of the table in one list, the team (at most five members, the same
// role allowed more than once) in the other. A tap on a role adds it, a tap on a member removes
// that member; every change is saved at once. The battle button takes the saved team into battle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/ScrollRect.h"
#include "game/Captions.h"
#include "game/Data/TeamData.h"
#include "game/Framework/UI/BasePanel.h"
#include "game/Framework/UI/PanelRows.h"

class TeamItem;
class TeamSelectItem;

class TeamPanel : public BasePanel {
public:
    /// The most members a team holds.
    static constexpr int kMaxMembers = 5;
    /// The hint the battle button gives while the team is empty.
    static constexpr const char* kPickRolesFirst = Caption::kPickRolesFirst;

    /// The lists of roles and of members.
    engine::Ref<engine::ScrollRect> scrollViewRole;
    engine::Ref<engine::ScrollRect> scrollViewTeam;
    /// The rows made for the current show.
    PanelRows itemRoleList;
    PanelRows itemTeamList;

    /// Lists every role of the table and every member of the saved team, in order.
    void ShowMe() override;
    /// Destroys both lists' rows; members still on their way are not added.
    void HideMe() override;
    /// Adds the role row `roleDataListNum`.
    void CratingRole(int roleDataListNum);
    /// Adds the member row for saved entry `teamData` of role `roleDataListNum`.
    void CratingTeam(int roleDataListNum, const TeamData& teamData, std::uint64_t memberKey);

    /// Appends the role of `row` to the team once its member row has arrived, unless the team holds
    /// five members already, counting additions still on their way.
    void AddMember(TeamItem& row);
    /// Removes the member `row` stands for (that entry, not the first of its role) and its row.
    void RemoveMember(TeamSelectItem& row);

protected:
    /// "btnBattle" takes the team into battle; "btnQuit" and "btnBK" go back to the battle panel.
    void ClickBtn(const std::string& btnName) override;

private:
    void Battle();
    // Called back once the battle scene has loaded; the panel is hidden by then.
    static void OnBattleLoaded();

    // One key per entry of the saved team, in its order: the identity of each member.
    std::vector<std::uint64_t> m_memberKeys;
    std::uint64_t m_nextKey = 0;
    // Members tapped in this show whose rows are still on their way.
    int m_adding = 0;
};
