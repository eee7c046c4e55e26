// The managers are process-wide: every case runs in its own process.
#include "game/CultivateScene/UI/RolePanel.h"

#include <gtest/gtest.h>

#include "engine/ui/Selectable.h"
#include "game/CultivateScene/UI/RoleIntensifyPanel.h"
#include "game/CultivateScene/UI/RoleItem.h"
#include "game/Framework/Util/TextUtil.h"
#include "support/game/RoleStage.h"

namespace {

using rolepanels::RoleStage;

class RolePanelTest : public RoleStage {
protected:
    void OpenRoster()
    {
        ui->ShowPanel<RolePanel>(E_UILayer::Middle);
        frames(3);
    }
    std::vector<RoleItem*> Roster() const { return Rows<RoleItem>("scrollView"); }

    // Opens the upgrade panel from the roster's row `row`, as a tap does.
    RoleIntensifyPanel* OpenRole(int row)
    {
        OpenRoster();
        std::vector<RoleItem*> rows = Roster();
        EXPECT_GT(int(rows.size()), row);
        if (int(rows.size()) <= row)
            return nullptr;
        rows[std::size_t(row)]->btnRoleItem->press();
        frames(3);
        return Panel<RoleIntensifyPanel>();
    }
    // The names of the models standing under the panel's "modelPos", shown or not.
    static std::vector<std::string> Models(const RoleIntensifyPanel& panel)
    {
        std::vector<std::string> names;
        for (int i = 0; panel.modelPos && i < panel.modelPos->childCount(); ++i)
            names.push_back(panel.modelPos->child(i)->name());
        return names;
    }
};

TEST_F(RolePanelTest, ListsEveryRoleOfTheTableInOrderWithItsSavedLevel)
{
    // The icon atlas is drawn by the asset generator; here each icon is a sprite of its own name.
    const std::vector<RoleInfo>& table = GameDataMgr::Instance()->roleInfoLise;
    for (const RoleInfo& role : table)
        engine::Sprites::add(std::make_shared<engine::Sprite>(
            engine::Sprite{"SpriteAtlas/Icon_ItemIcons/" + role.icon, engine::whiteTexture(), {0, 0, 1, 1}, {}}));
    Role(2) = RoleData(2, 12);
    OpenRoster();
    std::vector<RoleItem*> rows = Roster();
    ASSERT_EQ(rows.size(), table.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(table[i].name);
        EXPECT_EQ(rows[i]->roleData, &Role(int(i)));
        EXPECT_EQ(rows[i]->txtName->text(), table[i].name);
        EXPECT_EQ(rows[i]->txtLevel->text(), i == 2 ? "12级" : "1级");
        ASSERT_TRUE(rows[i]->imgIcon->sprite());
        EXPECT_EQ(rows[i]->imgIcon->sprite()->name, "SpriteAtlas/Icon_ItemIcons/" + table[i].icon);
    }
}

TEST_F(RolePanelTest, EveryShowBuildsTheRowsOnceAndEveryHideDestroysThem)
{
    std::size_t roles = GameDataMgr::Instance()->roleInfoLise.size();
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE("show " + std::to_string(show + 1));
        OpenRoster();
        // Shown again while shown: the list starts over instead of doubling.
        ui->ShowPanel<RolePanel>(E_UILayer::Middle);
        frames(3);
        EXPECT_EQ(Roster().size(), roles);
        ui->HidePanel<RolePanel>();
        frames(1);
        EXPECT_EQ(Roster().size(), 0u);
    }
    // Rows still on their way when the panel hides are never made.
    ui->ShowPanel<RolePanel>(E_UILayer::Middle);
    ui->HidePanel<RolePanel>();
    frames(3);
    EXPECT_EQ(Roster().size(), 0u);
}

TEST_F(RolePanelTest, ARowOpensTheUpgradePanelForItsRole)
{
    RoleIntensifyPanel* panel = OpenRole(3);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Panel<RolePanel>(), nullptr);
    EXPECT_EQ(panel->transform()->parent()->gameObject()->name(), "Bottom");
    const RoleData& role = Role(3);
    EXPECT_EQ(panel->roleData.id, 3);
    EXPECT_EQ(panel->txtNameLevel->text(), role.name + " 等级：1");
    EXPECT_EQ(panel->txtUpgrade->text(), "升级：" + std::to_string(role.nowExp));
    EXPECT_EQ(panel->txtHp->text(), std::to_string(role.nowHp));
    EXPECT_EQ(panel->txtAtk->text(), std::to_string(role.nowAtk));
    EXPECT_EQ(panel->txtDef->text(), std::to_string(role.nowDef));
    // Its model stands under "modelPos", a figure animated by the character animator.
    ASSERT_TRUE(panel->itemObj);
    EXPECT_EQ(panel->itemObj->transform()->parent()->gameObject(), panel->modelPos.get());
    EXPECT_EQ(panel->itemObj->name(), role.prefab);
    EXPECT_NE(panel->itemObj->transform()->find("Body/Head"), nullptr);
}

TEST_F(RolePanelTest, AnUpgradePaysTheCurrentPriceRaisesTheLevelAndSavesBoth)
{
    // Row 0 at level 1 costs exp + addExp; the next level costs one addExp more.
    const RoleInfo& row = GameDataMgr::Instance()->roleInfoLise[0];
    const int price = row.exp + row.addExp;
    struct Case {
        long long money;
        bool pressable;
    };
    for (const Case c : {Case{price, true}, Case{price - 1, false}}) {
        SCOPED_TRACE("money " + std::to_string(c.money));
        Role(0) = RoleData(0, 1);
        Money().money = c.money;
        RoleIntensifyPanel* panel = OpenRole(0);
        ASSERT_NE(panel, nullptr);
        frames(1);
        EXPECT_EQ(panel->btnUpgrade->interactable(), c.pressable);
        if (!c.pressable) {
            // Even a press that slips through buys nothing on credit.
            Press("RoleIntensifyPanel", "imgBk/btnUpgrade");
            EXPECT_EQ(Money().money, c.money);
            EXPECT_EQ(Role(0).nowLevel, 1);
            ui->HidePanel<RoleIntensifyPanel>();
            continue;
        }
        Press("RoleIntensifyPanel", "imgBk/btnUpgrade");
        EXPECT_EQ(Money().money, 0);
        EXPECT_EQ(Role(0).nowLevel, 2);
        EXPECT_EQ(panel->level, 2);
        EXPECT_EQ(Role(0).nowExp, row.exp + 2 * row.addExp);
        EXPECT_EQ(Role(0).nowAtk, row.atk + 2 * row.addAtk);
        EXPECT_EQ(panel->txtUpgrade->text(), "升级：" + std::to_string(row.exp + 2 * row.addExp));
        EXPECT_EQ(panel->txtNameLevel->text(), row.name + " 等级：2");
        frames(1);
        EXPECT_FALSE(panel->btnUpgrade->interactable());
        EXPECT_EQ(Saved("MoneyData")["money"], 0);
        EXPECT_EQ(Saved("RoleDataList")[0]["nowLevel"], 2);
        EXPECT_EQ(Saved("RoleDataList")[0]["nowExp"], row.exp + 2 * row.addExp);
        ui->HidePanel<RoleIntensifyPanel>();
    }
}

// A save can name any level: the last ones stop at the top of the range instead of wrapping, and
// the top level sells nothing.
TEST_F(RolePanelTest, TheTopLevelsStopAtTheirLimitsAndTheLastSellsNothing)
{
    constexpr int32_t kTop = 2147483647;
    Role(0) = RoleData(0, kTop - 1);
    Money().money = 9223372036854775807;
    RoleIntensifyPanel* panel = OpenRole(0);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->txtUpgrade->text(), "升级：" + TextUtil::GetBigDataToString(kTop));
    frames(1);
    Press("RoleIntensifyPanel", "imgBk/btnUpgrade");
    EXPECT_EQ(Role(0).nowLevel, kTop);
    EXPECT_EQ(Role(0).nowAtk, kTop);
    EXPECT_EQ(Money().money, 9223372036854775807 - kTop);
    frames(1);
    Press("RoleIntensifyPanel", "imgBk/btnUpgrade");
    EXPECT_EQ(Role(0).nowLevel, kTop);
    EXPECT_EQ(Money().money, 9223372036854775807 - kTop) << "the top level was sold again";
}

TEST_F(RolePanelTest, QuitAndBackReturnToTheRosterRebuiltWithTheNewLevel)
{
    for (const char* button : {"imgBk/btnQuit", "imgBk/btnBK"}) {
        SCOPED_TRACE(button);
        Money().money = 1000000;
        ASSERT_NE(OpenRole(1), nullptr);
        int before = Role(1).nowLevel;
        Press("RoleIntensifyPanel", "imgBk/btnUpgrade");
        Press("RoleIntensifyPanel", button);
        frames(3);
        EXPECT_EQ(Panel<RoleIntensifyPanel>(), nullptr);
        ASSERT_NE(Panel<RolePanel>(), nullptr);
        std::vector<RoleItem*> rows = Roster();
        ASSERT_EQ(rows.size(), GameDataMgr::Instance()->roleInfoLise.size());
        EXPECT_EQ(rows[1]->txtLevel->text(), std::to_string(before + 1) + "级");
        ui->HidePanel<RolePanel>();
    }
}

TEST_F(RolePanelTest, OneModelStandsAndNoneOutlivesThePanel)
{
    RoleIntensifyPanel* panel = OpenRole(0);
    ASSERT_NE(panel, nullptr);
    const std::string second = Role(1).prefab;
    // Asked for twice before the first model arrives: one model, the second role's.
    panel->InitRoleItem(0);
    panel->InitRoleItem(1);
    frames(3);
    EXPECT_EQ(Models(*panel), std::vector<std::string>{second});
    EXPECT_EQ(panel->itemObj->name(), second);
    // Hidden: the model goes with it, and one still on its way never appears, not even under the
    // hidden panel.
    panel->InitRoleItem(0);
    ui->HidePanel<RoleIntensifyPanel>();
    frames(3);
    EXPECT_EQ(Models(*panel), std::vector<std::string>{});
    EXPECT_FALSE(panel->itemObj);
}

} // namespace
