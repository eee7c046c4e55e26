// The managers are process-wide: every case runs in its own process.
#include "game/CultivateScene/UI/SceneSwitchPanel.h"

#include <gtest/gtest.h>

#include "game/CultivateScene/UI/SceneItem.h"
#include "game/CultivateScene/UI/SceneUnlockPanel.h"
#include "support/game/ScenePanelStage.h"

namespace {

using scenepanels::ScenePanelStage;

class SceneSwitchPanelTest : public ScenePanelStage {
protected:
    // Only the scene is entered here. The list stays closed, so that a case can set the key
    // balance before the rows read it.
    SceneSwitchPanelTest() { EnterScene(); }

    void Open()
    {
        ui->ShowPanel<SceneSwitchPanel>(E_UILayer::Bottom);
        frames(3);
    }
    // The rows under the list's content, in order.
    std::vector<SceneItem*> Rows() const
    {
        // Without a "Content" object the result is empty, so a closed list counts as zero rows.
        // Children that lack the component are skipped.
        std::vector<SceneItem*> rows;
        engine::GameObject* content = engine::GameObject::Find("Content");
        for (int i = 0; content && i < content->childCount(); ++i)
            if (SceneItem* row = content->child(i)->GetComponent<SceneItem>())
                rows.push_back(row);
        return rows;
    }
};

TEST_F(SceneSwitchPanelTest, ListsEverySceneWithTheLockedOnesPricedInKeys)
{
    Open();
    std::vector<SceneItem*> rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    const char* names[] = {"青青草原", "溪谷竹林需要：1", "樱花小镇需要：2", "雪山温泉需要：3"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        // Each row has to hold the address of the entry in the scene list, so that unlocking
        // through the row changes the shared data.
        EXPECT_EQ(rows[std::size_t(i)]->sceneData, &Scene(i));
        EXPECT_EQ(rows[std::size_t(i)]->txtName->text(), names[i]);
        // The key icon marks a price. Scene 0 is unlocked from the start and shows its bare name
        // without the icon.
        EXPECT_EQ(rows[std::size_t(i)]->imgKey->activeSelf(), i != 0);
    }
}

TEST_F(SceneSwitchPanelTest, ALockedRowIsPressableOnlyWhileTheKeysCoverItsPrice)
{
    Money().key = 1;
    Open();
    std::vector<SceneItem*> rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    std::vector<bool> pressable;
    for (SceneItem* row : rows)
        pressable.push_back(row->btnScene->interactable());
    // One key covers the price of 1 but not 2 or 3. The first row needs no keys because its scene
    // is already unlocked.
    EXPECT_EQ(pressable, (std::vector<bool>{true, true, false, false}));

    Money().key = 3;
    // One frame is enough for the open rows to follow a changed balance; the list need not be
    // shown again.
    frames(1);
    EXPECT_TRUE(rows[3]->btnScene->interactable());
}

TEST_F(SceneSwitchPanelTest, EveryShowBuildsTheRowsAnewAndEveryHideDestroysThem)
{
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE("show " + std::to_string(show + 1));
        Open();
        EXPECT_EQ(Rows().size(), 4u);
        // The panel's own list is checked beside the objects: pointers kept from the first show
        // would make it 8 on the second.
        EXPECT_EQ(Panel<SceneSwitchPanel>()->itemList.size(), 4u);
        ui->HidePanel<SceneSwitchPanel>();
        // The rows are counted a frame after the hide, which gives their destruction time to take
        // effect.
        frames(1);
        EXPECT_EQ(Rows().size(), 0u);
    }
}

TEST_F(SceneSwitchPanelTest, RowsArrivingAfterTheirShowEndedAreNotMade)
{
    Open();
    // Hidden and shown again before the row templates of the first show arrive.
    ui->HidePanel<SceneSwitchPanel>();
    // No frame passes between these calls, so the request of the first show is still waiting when
    // its show has already ended. If both requests made rows there would be 8 instead of 4.
    ui->ShowPanel<SceneSwitchPanel>(E_UILayer::Bottom);
    ui->HidePanel<SceneSwitchPanel>();
    ui->ShowPanel<SceneSwitchPanel>(E_UILayer::Bottom);
    frames(3);
    EXPECT_EQ(Rows().size(), 4u);
    ui->HidePanel<SceneSwitchPanel>();
    // The same wait that brings rows to an open list must bring none to a hidden one.
    frames(3);
    EXPECT_EQ(Rows().size(), 0u);
}

TEST_F(SceneSwitchPanelTest, QuitAndBackReturnToTheUnlockPanel)
{
    // Both buttons take the same way back. The loop closes the unlock panel at its end, so the
    // second button has to open it by itself.
    for (const char* button : {"btnQuit", "btnBK"}) {
        SCOPED_TRACE(button);
        Open();
        engine::GameObject::Find(button)->GetComponent<engine::Button>()->press();
        frames(3);
        EXPECT_EQ(Panel<SceneSwitchPanel>(), nullptr);
        EXPECT_EQ(Rows().size(), 0u);
        SceneUnlockPanel* unlock = Panel<SceneUnlockPanel>();
        ASSERT_NE(unlock, nullptr);
        // The list sits on the Bottom layer, while the panel it returns to belongs on Middle.
        EXPECT_EQ(unlock->transform()->parent()->gameObject()->name(), "Middle");
        ui->HidePanel<SceneUnlockPanel>();
    }
}

} // namespace
