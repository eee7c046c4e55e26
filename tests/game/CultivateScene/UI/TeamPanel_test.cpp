// The managers are process-wide: every case runs in its own process.
#include "game/CultivateScene/UI/TeamPanel.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Selectable.h"
#include "game/CultivateScene/UI/ChangeBattlePanel.h"
#include "game/CultivateScene/UI/CultivateBotPanel.h"
#include "game/CultivateScene/UI/TeamItem.h"
#include "game/CultivateScene/UI/TeamSelectItem.h"
#include "game/LoginScene/UI/JoystickPanel.h"
#include "game/LoginScene/UI/LoadingPanel.h"
#include "game/LoginScene/UI/TipPanel.h"
#include "support/LogCapture.h"
#include "support/game/RoleStage.h"

namespace {

using rolepanels::RoleStage;

// Sets up a team, opens the panel and reads the team back from three places: the member rows on
// screen, the list in memory and the saved file. The cases compare these with one another, since a
// change that reaches just one of them would go unnoticed otherwise.
class TeamPanelTest : public RoleStage {
protected:
    void Open(std::vector<int> team = {})
    {
        // The list is filled before the panel is shown, because the panel builds its member rows
        // from it. Clearing it first keeps members of an earlier round out.
        std::vector<TeamData>& saved = GameDataMgr::Instance()->teamDataList;
        saved.clear();
        for (int id : team)
            saved.push_back(TeamData(id));
        ui->ShowPanel<TeamPanel>(E_UILayer::Bottom);
        // Rows do not have to exist as soon as the panel is shown; these frames let them appear
        // before a case reads them.
        frames(3);
    }
    std::vector<TeamItem*> Roles() const { return Rows<TeamItem>("scrollViewRole"); }
    std::vector<TeamSelectItem*> Members() const { return Rows<TeamSelectItem>("scrollViewTeam"); }
    // The roles of the member rows, in screen order.
    std::vector<int> MemberRows() const
    {
        std::vector<int> ids;
        for (TeamSelectItem* row : Members())
            ids.push_back(row->teamData.id);
        return ids;
    }
    static std::vector<int> Team()
    {
        std::vector<int> ids;
        for (const TeamData& entry : GameDataMgr::Instance()->teamDataList)
            ids.push_back(entry.id);
        return ids;
    }
    std::vector<int> SavedTeam() const
    {
        std::vector<int> ids;
        for (const auto& entry : Saved("TeamDataList"))
            ids.push_back(entry["id"].get<int>());
        return ids;
    }
    // Takes a row index, which is also the role's id in these cases, as the rows follow the role
    // table. The row is looked up anew for the press.
    void Tap(int roleRow) { Roles()[std::size_t(roleRow)]->btnRoleItem->press(); }
};

TEST_F(TeamPanelTest, ListsEveryRoleAndTheSavedTeamInOrder)
{
    // Out of order and with a repeated role, so sorting the team or dropping duplicates would
    // show.
    Open({4, 0, 4});
    std::vector<TeamItem*> roles = Roles();
    ASSERT_EQ(roles.size(), GameDataMgr::Instance()->roleInfoLise.size());
    for (std::size_t i = 0; i < roles.size(); ++i) {
        // Compares addresses: the row must point at the table's own entry, not at an equal copy.
        EXPECT_EQ(roles[i]->roleData, &Role(int(i)));
        EXPECT_EQ(roles[i]->txtName->text(), Role(int(i)).name);
    }
    EXPECT_EQ(MemberRows(), (std::vector<int>{4, 0, 4}));
    EXPECT_EQ(Members()[1]->txtName->text(), Role(0).name);
    EXPECT_EQ(Members()[1]->txtLevel->text(), "1级");
}

// Five members is the limit, and the same role may fill several places. Memory, screen and file
// must agree after the taps.
TEST_F(TeamPanelTest, ATapAddsTheRoleUpToFiveMembersCountingRowsOnTheirWay)
{
    struct Case {
        const char* what;
        std::vector<int> team;
        std::vector<int> taps; // role rows tapped within one frame
        std::vector<int> after;
        bool firstTapAdds;
    };
    // In the last case four members are saved and roles 4 and 5 are tapped with no frame between.
    // The first tap takes the fifth place, so the second must be refused even if the fifth row is
    // not on screen yet; counting visible rows alone would let in a sixth.
    const Case cases[] = {
        {"a first member", {}, {2}, {2}, true},
        {"the same role twice", {}, {1, 1}, {1, 1}, true},
        {"a fifth member", {0, 1, 2, 3}, {4}, {0, 1, 2, 3, 4}, true},
        {"a sixth is refused", {0, 1, 2, 3, 4}, {5}, {0, 1, 2, 3, 4}, false},
        {"a sixth tapped before the fifth row appeared", {0, 1, 2, 3}, {4, 5}, {0, 1, 2, 3, 4}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one process, so each round replaces the team and shows the panel afresh.
        Open(c.team);
        for (int row : c.taps)
            Tap(row);
        frames(3);
        EXPECT_EQ(Team(), c.after);
        EXPECT_EQ(MemberRows(), c.after);
        EXPECT_EQ(SavedTeam(), c.after);
        // A role row remembers the entry it added last.
        EXPECT_EQ(Roles()[std::size_t(c.taps.front())]->teamData.id, c.firstTapAdds ? c.taps.front() : 0);
        ui->HidePanel<TeamPanel>();
        frames(1);
    }
}

// The saved members count once, also while their rows are still on their way after a show.
TEST_F(TeamPanelTest, ATapBeforeTheSavedMembersRowsAppearCountsOnlyAdditionsOnTheirWay)
{
    Open({0, 1, 2});
    TeamItem* role = Roles()[4];
    auto* panel = Panel<TeamPanel>();
    ui->HidePanel<TeamPanel>();
    ui->ShowPanel<TeamPanel>(E_UILayer::Bottom);
    ASSERT_EQ(panel->itemTeamList.pending(), 3) << "the saved members' rows are on their way";
    panel->AddMember(*role);
    panel->AddMember(*role);
    panel->AddMember(*role);
    frames(3);
    EXPECT_EQ(Team(), (std::vector<int>{0, 1, 2, 4, 4}));
    EXPECT_EQ(MemberRows(), Team());
    EXPECT_EQ(SavedTeam(), Team());
}

TEST_F(TeamPanelTest, ATapOnAMemberRemovesThatMemberNotTheFirstOfItsRole)
{
    struct Case {
        std::vector<int> team;
        int removedRow;
        std::vector<int> after;
    };
    // With 3, 1, 3 a tap on row 2 must leave 3, 1. Removing the first entry with role 3 would
    // leave 1, 3, which is right just for a tap on row 0.
    const Case cases[] = {
        {{3, 1, 3}, 2, {3, 1}},
        {{3, 1, 3}, 0, {1, 3}},
        {{5}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.removedRow));
        Open(c.team);
        std::vector<TeamSelectItem*> rows = Members();
        ASSERT_EQ(rows.size(), c.team.size());
        // Picks the row that should come first afterwards: row 1 if row 0 goes, otherwise row 0.
        // For a team of one it is the removed row itself, and the check below is skipped because
        // nothing remains.
        TeamSelectItem* kept = c.removedRow == 0 && rows.size() > 1 ? rows[1] : rows[0];
        rows[std::size_t(c.removedRow)]->btnRoleItem->press();
        frames(1);
        EXPECT_EQ(Team(), c.after);
        EXPECT_EQ(SavedTeam(), c.after);
        EXPECT_EQ(MemberRows(), c.after);
        if (!c.after.empty()) {
            // The same object must still be there, so a removal may not rebuild the list.
            EXPECT_EQ(Members()[0], kept) << "the other rows stay as they were";
        }
        // Reopened, the rows match the file in order.
        ui->HidePanel<TeamPanel>();
        frames(1);
        ui->ShowPanel<TeamPanel>(E_UILayer::Bottom);
        frames(3);
        EXPECT_EQ(MemberRows(), SavedTeam());
        ui->HidePanel<TeamPanel>();
        frames(1);
    }
}

TEST_F(TeamPanelTest, QuitAndBackReturnToTheBattlePanel)
{
    for (const char* button : {"imgBk/btnQuit", "imgBk/btnBK"}) {
        SCOPED_TRACE(button);
        Open({0});
        Press("TeamPanel", button);
        frames(3);
        EXPECT_EQ(Panel<TeamPanel>(), nullptr);
        EXPECT_EQ(Members().size(), 0u);
        ChangeBattlePanel* battle = Panel<ChangeBattlePanel>();
        ASSERT_NE(battle, nullptr);
        EXPECT_EQ(battle->transform()->parent()->gameObject()->name(), "Middle");
        // Its button leads back here.
        Press("ChangeBattlePanel", "imgBk/btuBattleTest");
        frames(3);
        EXPECT_EQ(Panel<ChangeBattlePanel>(), nullptr);
        ASSERT_NE(Panel<TeamPanel>(), nullptr);
        ui->HidePanel<TeamPanel>();
    }
}

TEST_F(TeamPanelTest, AnEmptyTeamIsToldToPickRolesInsteadOfGoingIntoBattle)
{
    Open({});
    Press("TeamPanel", "imgBk/btnBattle");
    frames(3);
    EXPECT_NE(Panel<TeamPanel>(), nullptr) << "the team panel stays";
    EXPECT_EQ(Panel<LoadingPanel>(), nullptr);
    auto* tip = Panel<TipPanel>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->txtInfo->text(), TeamPanel::kPickRolesFirst);
}

TEST_F(TeamPanelTest, TheBattleButtonLoadsTheBattleSceneAndHandsTheTeamOver)
{
    ui->ShowPanel<CultivateBotPanel>(E_UILayer::Middle);
    ui->ShowPanel<JoystickPanel>(E_UILayer::Bottom);
    Open({2, 2, 5});
    // The battle scene manager says what it was handed.
    engine::Log::setLevel(engine::LogLevel::Info);
    testsupport::LogCapture log;
    Press("TeamPanel", "imgBk/btnBattle");
    // The panels of the cultivation scene go at once, the loading panel covers the change.
    EXPECT_EQ(Panel<TeamPanel>(), nullptr);
    EXPECT_EQ(Panel<MoneyPanel>(), nullptr);
    EXPECT_EQ(Panel<CultivateBotPanel>(), nullptr);
    EXPECT_EQ(Panel<JoystickPanel>(), nullptr);
    EXPECT_NE(Panel<LoadingPanel>(), nullptr);
    // Gives the scene change time to finish; the checks above ran with no frame in between.
    seconds(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "BattleScene");
    // The team 2, 2, 5 counts as three: a repeated role is a member of its own.
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "a team of 3 enters the battle"));
    EXPECT_EQ(Panel<LoadingPanel>(), nullptr);
    // It was gone right after the press, so this one was shown during the change of scene.
    EXPECT_NE(Panel<JoystickPanel>(), nullptr);
}

} // namespace
