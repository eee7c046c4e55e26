// The managers are process-wide: every case runs in its own process.
#include <gtest/gtest.h>

#include <set>

#include "engine/input/Input.h"
#include "game/BattleScene/Object/GroundOrigin.h"
#include "game/BattleScene/Object/GroundPool.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "game/Framework/Pool/PoolMgr.h"
#include "support/game/BattleStage.h"

namespace {

using battletest::BattleStage;
using battletest::Team;

class GroundStreamingTest : public BattleStage {
protected:
    /// The scene's first piece at z 0 and a battle of one fighter.
    void March(std::initializer_list<int> ids = {0})
    {
        Open();
        engine::GameObject::Create("First ground")->AddComponent<GroundOrigin>();
        auto team = Team(ids);
        Battle().InitInfo(team);
    }
    // Pieces switched off are listed too, so callers that want only ground in use must check
    // activeSelf.
    static std::vector<GroundPool*> Pieces() { return RootsWith<GroundPool>(); }
    static float SquadZ() { return Squad().transform()->position().z; }
};

TEST_F(GroundStreamingTest, StreamingNeverStopsAndTheSameTwoPiecesTakeTurns)
{
    March();
    // Holds addresses, so a piece that is reused counts once and its size is the number of pieces
    // ever made.
    std::set<const GroundPool*> made;
    float furthest = 0.0f;
    // Ten minutes at the base speed: some thirty pieces' worth.
    for (int second = 0; second < 600; ++second) {
        seconds(1);
        for (GroundPool* piece : Pieces()) {
            made.insert(piece);
            // A piece waiting in the pool still has its old position, so only active ones count as
            // ground ahead.
            if (piece->gameObject()->activeSelf())
                furthest = std::max(furthest, piece->transform()->position().z);
        }
        ASSERT_GT(furthest, SquadZ()) << "ground ahead of the squad at second " << second;
    }
    EXPECT_EQ(made.size(), 2u);
    // 600 seconds at 7 units each make 4200. With pieces 138 apart the squad is past the one at
    // 4140 and the next lies at 4278, which is 31 * 138, so the ground count is 32.
    EXPECT_NEAR(SquadZ(), 4200.0f, 1.0f);
    // The pieces lie one after another: the squad stands on one, the next lies ahead.
    EXPECT_EQ(Battle().groundNum, int(furthest / 138.0f) + 1);
    EXPECT_FALSE(engine::GameObject::Find("First ground")) << "the first piece switched itself off";
}

TEST_F(GroundStreamingTest, ARequestWhileTheGateIsClosedIsDropped)
{
    March();
    // The first frames request the next piece and close the gate, which the assertion confirms
    // before the extra request is sent by hand.
    frames(2);
    ASSERT_FALSE(Squad().isPool);
    const int before = Battle().groundNum;
    EventCenter::Instance()->EventTrigger<E_EventType::E_CreateGround>();
    frames(1);
    EXPECT_EQ(Battle().groundNum, before);
    EXPECT_EQ(Pieces().size(), 1u);
}

TEST_F(GroundStreamingTest, AReusedPieceIsPlacedBeyondTheLatestWithItsPointsArmedAndItsPartsAsBuilt)
{
    // Written before March, so that the first piece built already carries this point: one wave
    // with a single monster.
    WriteGround(R"([{ "z": 70, "maxWave": 1, "monsterNumOneWave": 1, "monsterIDs": [1],
                      "createOffsetTime": 1, "delayTime": 1 }])");
    March();
    frames(2);
    ASSERT_EQ(Pieces().size(), 1u);
    // The pointer stays good for the whole case, since a piece goes back to the pool instead of
    // being destroyed.
    GroundPool* first = Pieces()[0];
    engine::Transform* tree = first->transform()->find("Tree");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(first->groundList.size(), 1u);
    // Noted while the piece is fresh; its parts are moved during use and must be back here when it
    // is placed again.
    const glm::vec3 builtLocal = tree->localPosition();
    // Until the squad is 276 along, the piece at 138 is in use; then it comes back at 414.
    while (SquadZ() < 280.0f)
        frames(1);
    ASSERT_EQ(Pieces().size(), 2u);
    // Three lengths of 138 make 414, one beyond the second piece at 276.
    EXPECT_EQ(first->transform()->position().z, 414.0f);
    EXPECT_EQ(tree->localPosition(), builtLocal) << "the effector's displacement was undone";
    auto* point = first->gameObject()->GetComponentInChildren<MonsterPointObject>();
    ASSERT_NE(point, nullptr);
    EXPECT_TRUE(point->isTrigger) << "armed again";
    // Being armed does not refill it: its only wave was spent in the first use, so the point
    // triggers again with nothing to send.
    EXPECT_EQ(point->maxWave, 0) << "it keeps its counts";
    EXPECT_TRUE(Battle().CheckOver() || Battle().MonsterCount() > 0);
}

TEST_F(GroundStreamingTest, PushedFullyRightItDriftsAtTheSameRateUntilTheLaneEnds)
{
    March();
    // Sent once; the direction holds over the following frames until another event replaces it. A
    // second of drift would reach 7, but the lane ends at 6.
    EventCenter::Instance()->EventTrigger<E_EventType::E_Joystick>(glm::vec2(1.0f, 0.0f));
    frames(24);
    EXPECT_NEAR(Squad().transform()->position().x, 6.0f, 1e-4f) << "clamped at the lane's edge";
    // Back to the middle, so that half a second of movement, 3.5 each way, stays clear of the edge
    // and shows the unclamped rate.
    Squad().transform()->setPosition({0, 0, 0});
    frames(12);
    EXPECT_NEAR(Squad().transform()->position().x, 3.5f, 1e-3f);
    EXPECT_NEAR(Squad().transform()->position().z, 3.5f, 1e-3f);
    // Two seconds to the left would cover 14 units from 3.5, far past the other edge, so it stops
    // at -6.
    EventCenter::Instance()->EventTrigger<E_EventType::E_Joystick>(glm::vec2(-1.0f, 0.0f));
    frames(48);
    EXPECT_NEAR(Squad().transform()->position().x, -6.0f, 1e-4f);
}

TEST_F(GroundStreamingTest, ThreePressesOfVMakeTenUnitsASecondUntilTheBattleIsLeft)
{
    March();
    for (int i = 0; i < 3; ++i) {
        // beginFrame clears the per-frame key state. Press and release each get a frame of their
        // own, so every round counts as one new press.
        engine::Input::beginFrame();
        engine::Input::onKey(engine::KeyCode::V, true);
        frames(1);
        engine::Input::beginFrame();
        engine::Input::onKey(engine::KeyCode::V, false);
        frames(1);
    }
    EXPECT_EQ(Battle().playerGroupSpeed, 3);
    const float z = SquadZ();
    engine::Input::beginFrame();
    seconds(1);
    // The base speed of 7 plus the 3 gained by the presses gives 10.
    EXPECT_NEAR(SquadZ() - z, 10.0f, 1e-3f);
    // Resets the extra speed and puts the squad back at the origin, so the distance after one
    // second reads as the new speed.
    Battle().ClearInfo();
    auto team = Team({0});
    Battle().InitInfo(team);
    frames(24);
    EXPECT_NEAR(SquadZ(), 7.0f, 1e-3f) << "the next battle starts at 7 again";
}

TEST_F(GroundStreamingTest, WithoutFightersTheSquadStaysPut)
{
    // The empty list replaces the default team of one fighter.
    March({});
    seconds(5);
    EXPECT_EQ(Squad().transform()->position(), glm::vec3(0.0f));
}

TEST_F(GroundStreamingTest, RandomIDAvoidsTheLastKindForThreeDraws)
{
    Open();
    PlayerGroupObject& squad = Squad();
    squad.lastID = 2;
    // The upper bound is exclusive, so 2 is the only possible result. Without a limit on the draws
    // this call would never return.
    EXPECT_EQ(squad.RandomID(2, 3), 2) << "only 2 can be drawn: three draws, then it stands";
    int repeats = 0;
    // Plain draws among four kinds would repeat about 50 times in 200, and with the redraws about
    // 3, so a limit of 20 separates the two despite chance.
    for (int i = 0; i < 200; ++i) {
        // Saved before the call, because the draw may replace lastID.
        const int last = squad.lastID;
        repeats += squad.RandomID(0, 4) == last;
    }
    // A repeat needs three draws of the last kind in a row: 1 in 64 rather than 1 in 4.
    EXPECT_LT(repeats, 20);
}

} // namespace
