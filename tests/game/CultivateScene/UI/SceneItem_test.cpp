// The managers are process-wide: every case runs in its own process.
#include "game/CultivateScene/UI/SceneItem.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "game/CultivateScene/UI/CultivateBotPanel.h"
#include "game/CultivateScene/UI/SceneSwitchPanel.h"
#include "game/CultivateScene/UI/SceneUnlockPanel.h"
#include "game/LoginScene/UI/LoadingPanel.h"
#include "support/game/ScenePanelStage.h"

namespace {

using scenepanels::ScenePanelStage;

// Locked, a row sells its scene for keys; unlocked, the same button switches to that scene. The
// constructor also shows the bottom panel, so that the switching case has an open panel to see
// closed and then shown again.
class SceneItemTest : public ScenePanelStage {
protected:
    SceneItemTest()
    {
        EnterScene();
        ui->ShowPanel<CultivateBotPanel>(E_UILayer::Middle);
        ui->ShowPanel<SceneSwitchPanel>(E_UILayer::Bottom);
        // The rows are made some frames after the list is shown, so a case may look one up only
        // after this wait.
        frames(3);
    }
    static SceneItem* Row(int index)
    {
        // Rows are found by object name: index 1 is "SceneItem1", the second scene. A missing
        // object, or one without the component, gives null.
        engine::GameObject* row = engine::GameObject::Find("SceneItem" + std::to_string(index));
        return row ? row->GetComponent<SceneItem>() : nullptr;
    }
};

TEST_F(SceneItemTest, UnlockingPaysTheKeysSavesAndTurnsTheRowIntoASwitchButton)
{
    SceneItem* row = Row(1);
    ASSERT_NE(row, nullptr);
    row->btnSceneItem->press();
    EXPECT_EQ(Money().key, 0);
    // Read back from disk, so the press has to save the new balance as well as change it in
    // memory.
    EXPECT_EQ(Saved("MoneyData")["key"], 0);
    EXPECT_TRUE(Scene(1).isUnlock);
    EXPECT_EQ(Saved("SceneDataList")[1]["isUnlock"], true);
    EXPECT_EQ(row->txtName->text(), "溪谷竹林");
    EXPECT_FALSE(row->imgKey->activeSelf());
    frames(1);
    // Unlocked, it stays pressable with no keys left, and the current scene is still the first.
    EXPECT_TRUE(row->btnScene->interactable());
    EXPECT_EQ(Scene(0).nowSceneId, 0);
}

TEST_F(SceneItemTest, KeysThatFellSinceTheLastFrameUnlockNothing)
{
    Money().key = 0;
    // No frame passes after the balance drops, so the button still has the state it got from the
    // old balance. The press itself has to compare the keys with the price.
    Row(1)->btnSceneItem->press();
    EXPECT_EQ(Money().key, 0);
    EXPECT_FALSE(Scene(1).isUnlock);
    EXPECT_FALSE(std::filesystem::exists(data.user() / "MoneyData.json"));
}

TEST_F(SceneItemTest, SwitchingSavesTheSceneAsCurrentAndLoadsItBehindTheLoadingPanel)
{
    Row(1)->btnSceneItem->press();
    frames(1);
    Row(1)->btnSceneItem->press();
    EXPECT_EQ(Scene(0).nowSceneId, 1);
    EXPECT_EQ(Saved("SceneDataList")[0]["nowSceneId"], 1);
    EXPECT_EQ(Panel<SceneSwitchPanel>(), nullptr);
    EXPECT_EQ(Panel<MoneyPanel>(), nullptr);
    EXPECT_EQ(Panel<CultivateBotPanel>(), nullptr);
    ASSERT_NE(Panel<LoadingPanel>(), nullptr);
    // The loading panel forgot the old world before the load began.
    EXPECT_TRUE(CultivateSceneMgr::Instance()->itemSonList.empty());

    // The limit of 240 frames turns a load that does not finish into a failed expectation instead
    // of a hang.
    for (int frame = 0; frame < 240 && Panel<LoadingPanel>(); ++frame)
        frames(1);
    EXPECT_EQ(Panel<LoadingPanel>(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "CultivateScene2");
    // Compared by address: the manager has to point at the entry in the scene list itself, not at
    // a copy of it.
    EXPECT_EQ(CultivateSceneMgr::Instance()->nowSceneDat, &Scene(1));
    EXPECT_FALSE(CultivateSceneMgr::Instance()->itemSonList.empty());
    frames(2);
    EXPECT_NE(Panel<MoneyPanel>(), nullptr);
    EXPECT_NE(Panel<CultivateBotPanel>(), nullptr);
    EXPECT_EQ(engine::GameObject::Find("SceneItem1"), nullptr);

    // The unlock panel now sells the new scene's items.
    ui->ShowPanel<SceneUnlockPanel>(E_UILayer::Middle);
    frames(2);
    // The new scene has no items bought, so its income is 0 although the first scene was current
    // before.
    EXPECT_EQ(Panel<SceneUnlockPanel>()->txtScene->text(), "溪谷竹林场景：0");
    EXPECT_EQ(Panel<SceneUnlockPanel>()->txtFocusValue->text(), "1200");
}

} // namespace
