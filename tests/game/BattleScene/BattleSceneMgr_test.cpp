// The managers are process-wide: every case runs in its own process.
#include "game/BattleScene/BattleSceneMgr.h"

#include <gtest/gtest.h>

#include "game/BattleScene/Object/PlayerSaberObject.h"
#include "game/BattleScene/UI/BattleOverPanel.h"
#include "support/game/BattleStage.h"

namespace {

using battletest::BattleStage;
using battletest::Team;

// Opens the stage in its constructor, so a battle scene is up before each body runs; a case that
// needs fighters still calls InitInfo itself.
class BattleSceneMgrTest : public BattleStage {
protected:
    BattleSceneMgrTest() { Open(); }
    // A missing panel or label gives an empty string, so the comparison fails with a readable
    // message instead of a null access.
    static std::string WaveText()
    {
        auto* panel = Panel<BattlePanel>();
        return panel && panel->txtWave ? panel->txtWave->text() : "";
    }
};

TEST_F(BattleSceneMgrTest, AFullTeamStandsInACrossUnderTheSquadWithTheTeamsHealth)
{
    auto team = Team({0, 1, 2, 3, 4});
    Battle().InitInfo(team);
    frames(1);
    ASSERT_EQ(Battle().roleObjList.size(), 5u);
    // The places by team position: centre, 2 ahead, 2 behind, 2 to the left, 2 to the right. They
    // are local to the squad, so they hold while it moves.
    const glm::vec3 expected[] = {{0, 0, 0}, {0, 0, 2}, {0, 0, -2}, {-2, 0, 0}, {2, 0, 0}};
    int health = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(Fighter(i)->transform()->parent(), Squad().transform()) << "member " << i;
        EXPECT_EQ(Fighter(i)->transform()->localPosition(), expected[i]) << "member " << i;
        // The team is 0 to 4 in order, so the loop index also picks each member's saved role.
        health += GameDataMgr::Instance()->roleDataList[i].nowHp;
    }
    EXPECT_EQ(Battle().RoleHp(), health);
    ASSERT_NE(Panel<BattlePanel>(), nullptr);
    EXPECT_EQ(Panel<BattlePanel>()->txtHp->text(), std::to_string(health) + "/" + std::to_string(health));
    EXPECT_EQ(follow->target.get(), Squad().transform());
}

TEST_F(BattleSceneMgrTest, AMemberNamingNoSavedRoleIsLeftOutAndTheRestFight)
{
    // No saved role has the number 99, so the middle entry is the one dropped.
    auto team = Team({0, 99, 2});
    Battle().InitInfo(team);
    ASSERT_EQ(Battle().roleObjList.size(), 2u);
    // The list closes up but the places do not: role 2 is now at index 1, yet stands at the third
    // place, (0, 0, -2), not at the second, (0, 0, 2).
    EXPECT_EQ(Fighter(1)->name(), "SaberKnight");
    EXPECT_EQ(Fighter(1)->transform()->localPosition(), glm::vec3(0, 0, -2)) << "it keeps its own place in the cross";
}

TEST_F(BattleSceneMgrTest, FindMonsterTakesTheEarliestCreatedLivingMonsterWithinRange)
{
    struct Case {
        const char* what;
        std::vector<float> distances; // along x from the origin, in creation order
        // Runs parallel to distances and must have the same length, since one index reads both.
        std::vector<bool> dying;
        int range;
        int expected; // index, or -1 for none
    };
    const Case cases[] = {
        {"earliest before nearest", {3, 1}, {false, false}, 5, 0},
        {"exactly at the range", {5}, {false}, 5, 0},
        {"a little beyond it", {5.01f}, {false}, 5, -1},
        {"a dying one is skipped", {1, 4}, {true, false}, 5, 1},
        {"only a dying one", {1}, {true}, 5, -1},
    };
    for (const Case& c : cases) {
        std::vector<MonsterObject*> made;
        for (std::size_t i = 0; i < c.distances.size(); ++i) {
            made.push_back(Monster({c.distances[i], 0, 0}));
            // Only the flag is set and the health stays untouched, so the search must go by isDie.
            made.back()->isDie = c.dying[i];
        }
        MonsterObject* found = Battle().FindMonster({0, 0, 0}, c.range);
        EXPECT_EQ(found, c.expected < 0 ? nullptr : made[std::size_t(c.expected)]) << c.what;
        // The manager forgets its monsters before the objects are destroyed, and the frame after
        // that carries the destruction out. Without both, monsters of one case could be found in
        // the next.
        Battle().ClearInfo();
        for (MonsterObject* m : made)
            engine::Object::Destroy(m->gameObject());
        frames(1);
    }
}

TEST_F(BattleSceneMgrTest, FindMonsterStepsOverDestroyedMonsters)
{
    // It was created first and is in range, so it would be the answer if it still existed. It is
    // destroyed without RemoveMonster, which leaves the search to cope with the stale entry.
    MonsterObject* gone = Monster({1, 0, 0});
    MonsterObject* standing = Monster({2, 0, 0});
    engine::Object::Destroy(gone->gameObject());
    frames(1);
    EXPECT_EQ(Battle().FindMonster({0, 0, 0}, 5), standing);
}

// The display reads waves left over waves in all. Each new point adds to the total, and each
// CreateWave takes one from the waves left.
TEST_F(BattleSceneMgrTest, TheWaveDisplayCountsRegisteredWavesAndWavesStarted)
{
    auto team = Team({0});
    Battle().InitInfo(team);
    // Far ahead, so nothing starts by itself.
    MonsterPointObject* first = Point(500, 3, 1);
    frames(1);
    EXPECT_EQ(WaveText(), "波数：3/3");
    Point(500, 2, 1);
    frames(1);
    EXPECT_EQ(WaveText(), "波数：5/5");
    first->CreateWave();
    first->CreateWave();
    EXPECT_EQ(WaveText(), "波数：3/5");
    // Before this point 3 of 5 waves are left. Adding 4 gives a total of 9, and the waves left
    // become 9 as well, not 3 + 4 = 7.
    Point(500, 4, 1);
    frames(1);
    EXPECT_EQ(WaveText(), "波数：9/9") << "a late point sets the count left back to the new total";
}

TEST_F(BattleSceneMgrTest, TheBattleIsWonOnlyWithNothingLeftToSendNoMonsterAndNoSurrender)
{
    // One wave of two monsters, far enough ahead that the case itself decides when each step
    // happens.
    MonsterPointObject* point = Point(500, 1, 2);
    frames(1);
    EXPECT_FALSE(Battle().CheckOver()) << "a wave to start";
    // Starting the wave also creates its first monster, so a single CreateMonster below completes
    // the two.
    point->CreateWave();
    EXPECT_FALSE(Battle().CheckOver()) << "a monster of the wave to create, and one alive";
    point->CreateMonster();
    EXPECT_EQ(Battle().MonsterCount(), 2u);
    EXPECT_FALSE(Battle().CheckOver()) << "monsters alive";
    // Each monster is taken off the manager's list and then destroyed. The frame at the end lets
    // the object go, so the next Find returns a different one.
    while (Battle().MonsterCount() > 0) {
        engine::GameObject* any = engine::GameObject::Find("Monster/SlimeGreen");
        ASSERT_NE(any, nullptr);
        Battle().RemoveMonster(any->GetComponent<MonsterObject>());
        engine::Object::Destroy(any);
        frames(1);
    }
    EXPECT_TRUE(Battle().CheckOver());
    // Nothing is left to fight, so the flag alone turns the result back to false.
    Battle().surrender = true;
    EXPECT_FALSE(Battle().CheckOver()) << "given up";
}

TEST_F(BattleSceneMgrTest, ClearInfoLeavesTheManagerAndTheSquadAsBeforeTheFirstBattle)
{
    auto team = Team({0, 1, 2});
    Battle().InitInfo(team);
    // Two waves of three at the start of the road: after 48 frames, two seconds, some monsters
    // exist but the point still has more to send.
    MonsterPointObject* point = Point(0, 2, 3);
    frames(48);
    // Given a value other than its default, so that the reset has something to undo.
    Battle().playerGroupSpeed = 3;
    ASSERT_GT(Battle().MonsterCount(), 0u);
    ASSERT_GT(Squad().transform()->position().z, 0.0f);
    // Copied because ClearInfo empties the manager's own list. A Ref turns false once its object
    // is destroyed, which is what the loop below checks.
    std::vector<engine::Ref<engine::GameObject>> fighters = Battle().roleObjList;

    Battle().ClearInfo();
    frames(1);
    // The ground count starts at 1, not 0, because the scene's first piece is already in place.
    EXPECT_EQ(Battle().groundNum, 1);
    EXPECT_EQ(Battle().playerGroupSpeed, 0);
    EXPECT_EQ(Battle().RoleHp(), 0);
    EXPECT_EQ(Battle().NowWaveNum(), 0);
    EXPECT_EQ(Battle().MaxWaveNum(), 0);
    EXPECT_EQ(Battle().MonsterCount(), 0u);
    EXPECT_EQ(Battle().MonsterPointCount(), 0u);
    EXPECT_FALSE(Battle().surrender);
    EXPECT_TRUE(Battle().roleObjList.empty());
    for (const auto& fighter : fighters)
        EXPECT_FALSE(fighter) << "every fighter is destroyed";
    EXPECT_EQ(Squad().transform()->position(), glm::vec3(0.0f));
    // glm takes w first, so this is the identity rotation.
    EXPECT_EQ(Squad().transform()->rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(Squad().isPool);

    // The scene lives on for the frames of the scene change: its point sends nothing into the next battle.
    seconds(30);
    EXPECT_EQ(Battle().MonsterCount(), 0u);
    EXPECT_EQ(Battle().NowWaveNum(), 0);
    EXPECT_GT(point->maxWave + point->nowNum, 0) << "it was stopped half way";
}

TEST_F(BattleSceneMgrTest, AnEmptyTeamMarchesNowhereAndItsMonstersChaseTheSquad)
{
    auto team = Team({});
    Battle().InitInfo(team);
    // Close enough to start by itself although the squad does not move.
    Point(10, 1, 1);
    frames(2);
    EXPECT_EQ(Panel<BattlePanel>()->txtHp->text(), "0/0");
    ASSERT_EQ(Battle().MonsterCount(), 1u);
    MonsterObject* monster = engine::GameObject::Find("Monster/SlimeGreen")->GetComponent<MonsterObject>();
    // With no fighter to choose, the monster takes the squad's own transform as its target, so it
    // is never without one.
    EXPECT_EQ(monster->roleTransform.get(), Squad().transform());
    seconds(60);
    EXPECT_EQ(Squad().transform()->position(), glm::vec3(0.0f));
    EXPECT_FALSE(monster->isDie) << "nothing strikes it";
    // A team health of 0 from the start does not count as a defeat; only the over panel's absence
    // after a minute shows this.
    EXPECT_EQ(Panel<BattleOverPanel>(), nullptr) << "neither won nor lost";
}

} // namespace
