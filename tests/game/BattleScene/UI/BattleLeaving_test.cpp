// The managers are process-wide: every case runs in its own process.
#include "game/BattleScene/UI/BattleLeaving.h"

#include <gtest/gtest.h>

#include "engine/automation/AutomationRunner.h"
#include "engine/core/SceneManager.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Selectable.h"
#include "game/BattleScene/Object/GroundOrigin.h"
#include "game/BattleScene/Object/GroundPool.h"
#include "game/BattleScene/Object/PlayerFlameObject.h"
#include "game/BattleScene/Object/ProjectileObject.h"
#include "game/BattleScene/UI/BattleOverPanel.h"
#include "game/BattleScene/UI/BattleReturnPanel.h"
#include "game/CultivateScene/UI/CultivateBotPanel.h"
#include "game/CultivateScene/UI/MoneyPanel.h"
#include "game/Framework/Pool/PoolMgr.h"
#include "game/LoginScene/UI/JoystickPanel.h"
#include "support/game/BattleStage.h"

namespace {

using battletest::BattleStage;
using battletest::Team;

// Every object below `object` (itself included) carrying a T.
template <typename T> int CountIn(engine::GameObject* object)
{
    // `true` takes in inactive objects, so pooled or hidden leftovers are counted too.
    return int(object->GetComponentsInChildren<T>(true).size());
}
template <typename T> int CountEverywhere()
{
    int n = 0;
    // Goes through the loaded scenes, not just the active one, so an object that outlives a scene
    // change is still found.
    for (engine::Scene* scene : engine::World::get().loadedScenes())
        for (int i = 0; i < scene->rootCount(); ++i)
            n += CountIn<T>(scene->root(i));
    return n;
}

// A battle in full swing over a small stand-in for the first cultivation scene, to leave at once.
class BattleLeavingTest : public BattleStage {
protected:
    BattleLeavingTest()
    {
        // One spawn point at z 40 with three waves of four, half a second between monsters: enough
        // time to leave while a wave is unfinished.
        WriteGround(R"([{ "z": 40, "maxWave": 3, "monsterNumOneWave": 4, "monsterIDs": [1, 2],
                          "createOffsetTime": 0.5, "delayTime": 3 }])");
        data.source("Scenes/CultivateScene1.json", R"({ "objects": [
            { "name": "Main Camera", "tag": "MainCamera", "components": [ { "type": "Camera" } ] },
            { "name": "itemParent" },
            { "name": "transformEffector", "components": [ { "type": "TransformEffector" } ] } ] })");
        Open();
        engine::SceneManager::setSceneFolder(data.sources() / "Scenes");
        GameDataMgr* game = GameDataMgr::Instance();
        // Adds an entry for each scene index that has none yet and keeps the existing ones, so
        // both lists end up equally long.
        for (int i = int(game->sceneDataList.size()); i < int(game->sceneInfoLise.size()); ++i)
            game->sceneDataList.push_back(SceneData(i, 0));
        engine::GameObject::Create("First ground")->AddComponent<GroundOrigin>();
        // One fighter of each of five role rows, so that the fire mage is among them.
        auto team = Team({0, 1, 2, 3, 4});
        Battle().InitInfo(team);
        // These two panels are opened here because ExpectCleanReturn requires them after the
        // change of scene.
        ui->ShowPanel<JoystickPanel>(E_UILayer::Bottom);
        ui->ShowPanel<MoneyPanel>(E_UILayer::Middle);
    }
    static void Click(const std::string& path)
    {
        engine::GameObject* button = engine::AutomationRunner::find(path, true);
        // A failed ASSERT leaves only Click; the calling case goes on, so its later checks may
        // fail as a consequence.
        ASSERT_NE(button, nullptr) << path;
        button->GetComponent<engine::Button>()->press();
    }
    /// Nothing of the battle is left anywhere, and the cultivation scene is up with its panels.
    void ExpectCleanReturn()
    {
        // Gives the change of scene time to finish before anything is counted.
        seconds(3);
        EXPECT_EQ(engine::World::get().activeScene()->name(), "CultivateScene1");
        EXPECT_EQ(CountEverywhere<MonsterObject>(), 0);
        EXPECT_EQ(CountEverywhere<MonsterPointObject>(), 0);
        EXPECT_EQ(CountEverywhere<PlayerBaseObject>(), 0);
        EXPECT_EQ(CountEverywhere<ProjectileObject>(), 0);
        EXPECT_EQ(CountEverywhere<GroundPool>(), 0);
        EXPECT_EQ(CountEverywhere<engine::ParticleSystem>(), 0) << "no effect copy stays";
        // The squad object itself outlives the battle; only its fighters must be gone.
        EXPECT_EQ(Squad().transform()->childCount(), 0);
        EXPECT_EQ(engine::GameObject::Find("Pool"), nullptr);
        EXPECT_EQ(Battle().MonsterCount(), 0u);
        EXPECT_EQ(Battle().MonsterPointCount(), 0u);
        // The battle manager survives the scene too, so its counters have to be back at their
        // starting values for the next battle.
        EXPECT_EQ(Battle().NowWaveNum(), 0);
        EXPECT_EQ(Battle().MaxWaveNum(), 0);
        EXPECT_EQ(Battle().groundNum, 1);
        EXPECT_NE(Panel<JoystickPanel>(), nullptr);
        EXPECT_NE(Panel<MoneyPanel>(), nullptr);
        EXPECT_NE(Panel<CultivateBotPanel>(), nullptr);
        // The battle's own three panels must be closed, while the three above belong to the
        // cultivation scene.
        EXPECT_EQ(Panel<BattlePanel>(), nullptr);
        EXPECT_EQ(Panel<BattleOverPanel>(), nullptr);
        EXPECT_EQ(Panel<BattleReturnPanel>(), nullptr);
    }
};

TEST_F(BattleLeavingTest, LeavingMidWaveWithProjectilesInFlightLeavesNothingBehind)
{
    // Under way: the squad near the spawn point, monsters coming, fire in the air.
    while (Battle().MonsterCount() < 3)
        frames(1);
    // Only fighters with the fire component attack, as theirs is the attack that puts projectiles
    // in the air.
    for (engine::Ref<engine::GameObject>& fighter : Battle().roleObjList)
        if (auto* mage = fighter->GetComponent<PlayerFlameObject>())
            mage->AtkEvent();
    // The projectiles appear some frames after the attack, and the case proves nothing without one
    // in flight.
    frames(2);
    ASSERT_GT(RootsWith<ProjectileObject>().size(), 0u);
    // Far more than its health, so the monster is dying but still present when the battle is left.
    RootsWith<MonsterObject>()[0]->GetHit(10000); // one in its death animation
    // Leaving takes two presses: the first opens the dialog, which needs frames to appear, and the
    // second confirms in it.
    Click("BattlePanel/imgBk/btnQuit");
    frames(2);
    Click("BattleReturnPanel/imgBk/btnQuit");
    ExpectCleanReturn();
    EXPECT_TRUE(Battle().surrender) << "nothing during the change could pay a win";
}

TEST_F(BattleLeavingTest, LeavingFromTheResultClosesTheLeaveDialogUnderItToo)
{
    // Opens the leave dialog and leaves it unanswered, so that it is still up when the result
    // appears.
    Click("BattlePanel/imgBk/btnQuit");
    frames(2);
    // A hit of 1000 exhausts the fighter and so lowers the team's bar until the battle is lost.
    // The limit of 200 rounds ends the loop even if no result comes.
    for (int i = 0; i < 200 && !Panel<BattleOverPanel>(); ++i) {
        Fighter(0)->GetComponent<PlayerBaseObject>()->GetHit(1000);
        frames(1);
    }
    ASSERT_NE(Panel<BattleOverPanel>(), nullptr);
    Click("BattleOverPanel/imgBk/btnQuit");
    ExpectCleanReturn();
    // Opening the dialog had given the battle up; leaving through the result ends with the flag
    // cleared.
    EXPECT_FALSE(Battle().surrender);
}

} // namespace
