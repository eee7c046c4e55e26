// The managers are process-wide: every case runs in its own process.
#include "game/BattleScene/Object/MonsterPointObject.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "support/LogCapture.h"
#include "support/game/BattleStage.h"

namespace {

using battletest::BattleStage;
using battletest::Team;

// Spawn-point cases on an opened battle stage. Most bodies place a point with Point(z, waves,
// monsters per wave, kinds, seconds between monsters, seconds between waves), let game time run,
// then compare the monsters made with the wave counters the battle keeps.
class MonsterPointTest : public BattleStage {
protected:
    MonsterPointTest() { Open(); }

    // Game times at which the battle gained a monster, while `s` seconds pass.
    std::vector<double> CreationTimes(double s)
    {
        std::vector<double> at;
        // Starts from the monsters already there, so only later arrivals are reported.
        std::size_t seen = Battle().MonsterCount();
        double end = engine::Time::time() + s;
        while (engine::Time::time() < end) {
            frames(1);
            // One frame can add several monsters; each gets its own entry with that frame's time.
            // A creation is noticed only once its frame has run, so the times are exact to about a
            // frame.
            for (; seen < Battle().MonsterCount(); ++seen)
                at.push_back(engine::Time::time());
        }
        return at;
    }
    static std::vector<MonsterObject*> Monsters() { return RootsWith<MonsterObject>(); }
    // Switches the piece off and on with no frame between, so only the disable and enable handling
    // runs, as on a trip through the pool.
    static void Recycle(MonsterPointObject* point)
    {
        point->gameObject()->SetActive(false);
        point->gameObject()->SetActive(true);
    }
};

TEST_F(MonsterPointTest, ItWakesWhenTheSquadIsAtMostFortyUnitsBehindIt)
{
    struct Case {
        float z;
        bool wakes;
    };
    // The limit itself counts as near: 40 wakes, 40.01 does not, and a point already behind the
    // squad (-5) wakes too. With a single wave of one monster, waking takes maxWave from 1 to 0,
    // while a sleeping point keeps its 1.
    for (Case c : {Case{40.0f, true}, Case{40.01f, false}, Case{-5.0f, true}}) {
        MonsterPointObject* point = Point(c.z, 1, 1);
        frames(2);
        EXPECT_EQ(!point->isTrigger, c.wakes) << "point at z " << c.z;
        EXPECT_EQ(point->maxWave, c.wakes ? 0 : 1) << "point at z " << c.z;
    }
}

TEST_F(MonsterPointTest, WavesOfThreeComeTwoSecondsApartAndTheNextTenSecondsAfterTheLast)
{
    Point(0, 2, 3, {1}, 2.0f, 10.0f);
    std::vector<double> at = CreationTimes(30);
    // Two seconds between monsters gives 0, 2, 4; ten seconds after the last of them the second
    // wave starts at 14 and goes on at 16 and 18.
    const double expected[] = {0, 2, 4, 14, 16, 18};
    // Must stop the case on a wrong count, because the loop below indexes six entries.
    ASSERT_EQ(at.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(at[i] - at[0], expected[i], 1.0 / 24.0 + 1e-6) << "monster " << i;
    EXPECT_EQ(Battle().NowWaveNum(), 0);
}

TEST_F(MonsterPointTest, EveryMonsterOfAWaveIsOfTheKindDrawnForIt)
{
    // A fixed seed makes the draws repeatable, so the check for more than one kind cannot fail by
    // chance.
    engine::Random::InitState(7);
    // At z 500 the point is far outside the waking distance of 40, so it starts nothing by itself
    // and the loop below drives its waves by hand.
    MonsterPointObject* point = Point(500, 12, 3, {1, 2, 3, 4}, 0.0f, 0.0f);
    frames(1);
    std::set<int> kinds;
    std::size_t seen = 0;
    for (int wave = 0; wave < 12; ++wave) {
        point->CreateWave();
        // nowNum is what the wave still owes; creating until it is 0 finishes the wave without
        // waiting for timers.
        while (point->nowNum > 0)
            point->CreateMonster();
        // Drops the calls the point has scheduled, so that no timed creation mixes with those made
        // by hand.
        point->CancelInvoke();
        // Kinds count from 1 and the table from 0: nowID 3 is entry 2.
        const MonsterInfo* kind = &GameDataMgr::Instance()->monsterInfoLise[std::size_t(point->nowID - 1)];
        std::vector<MonsterObject*> all = Monsters();
        ASSERT_EQ(all.size(), seen + 3);
        // `seen` carries over from wave to wave, so only the three newest monsters are compared
        // with the current kind.
        for (; seen < all.size(); ++seen)
            EXPECT_EQ(all[seen]->monsterInfo, kind) << "wave " << wave;
        kinds.insert(point->nowID);
    }
    EXPECT_GT(kinds.size(), 1u) << "the kind is drawn anew for each wave";
}

// The battle's own first group: sent as the squad comes near, but no wave of the count, so a piece
// that registers its waves afterwards (setting the count back to the total) still ends at 0.
TEST_F(MonsterPointTest, AGroupOnItsWayIsSentWithoutCountingAWave)
{
    // No waves, no monsters per wave and no kinds: what it sends comes only from nowNum and nowID,
    // set by hand below before any frame runs.
    MonsterPointObject* group = Point(0, 0, 0, {}, 0.5f);
    group->nowNum = 3;
    group->nowID = 2;
    seconds(3);
    ASSERT_EQ(Battle().MonsterCount(), 3u);
    // nowID 2 is entry 1 of the table.
    for (MonsterObject* monster : Monsters())
        EXPECT_EQ(monster->monsterInfo, &GameDataMgr::Instance()->monsterInfoLise[1]);
    EXPECT_EQ(Battle().MaxWaveNum(), 0);
    EXPECT_TRUE(group->CheckOver());

    // Two waves of one monster bring the total from 3 to 5, and the wave maximum comes from this
    // point alone.
    Point(0, 2, 1, {1}, 0.5f, 0.5f);
    seconds(3);
    EXPECT_EQ(Battle().MonsterCount(), 5u);
    EXPECT_EQ(Battle().MaxWaveNum(), 2);
    EXPECT_EQ(Battle().NowWaveNum(), 0) << "every wave counted has been started";
}

TEST_F(MonsterPointTest, AGroupOfAKindOutsideTheTableIsLoggedAndNotSent)
{
    // The values just outside either end of the four kinds.
    for (int kind : {0, 5}) {
        testsupport::LogCapture log;
        MonsterPointObject* group = Point(0, 0, 0, {});
        group->nowNum = 3;
        group->nowID = kind;
        seconds(2);
        EXPECT_TRUE(
            log.contains(engine::LogLevel::Error, "group on its way is of monster number " + std::to_string(kind)));
        EXPECT_EQ(Battle().MonsterCount(), 0u) << kind;
        // The three monsters still owed must not hold the battle open once the group is refused.
        EXPECT_TRUE(Battle().CheckOver()) << kind;
        // Removes the point and resets the battle, so the next kind starts from zero monsters.
        engine::Object::Destroy(group->gameObject());
        Battle().ClearInfo();
    }
}

TEST_F(MonsterPointTest, AWaveOfOneStillSendsEveryWave)
{
    // With one monster per wave the first is also the last, the edge case for moving on to the
    // next wave.
    MonsterPointObject* point = Point(0, 3, 1, {1}, 1.0f, 1.0f);
    seconds(10);
    EXPECT_EQ(Battle().MonsterCount(), 3u);
    EXPECT_EQ(point->maxWave, 0);
    EXPECT_TRUE(point->CheckOver());
}

TEST_F(MonsterPointTest, AnExhaustedPointComingBackFromThePoolStaysQuiet)
{
    MonsterPointObject* point = Point(0, 1, 1);
    frames(2);
    ASSERT_TRUE(point->CheckOver());
    Recycle(point);
    // Enabling arms even a point with no waves left, so the quiet checked below cannot come from
    // its being disarmed.
    EXPECT_TRUE(point->isTrigger);
    seconds(5);
    EXPECT_EQ(point->maxWave, 0) << "passing it again must not take its waves below 0";
    EXPECT_EQ(Battle().MonsterCount(), 1u);
    EXPECT_EQ(Battle().NowWaveNum(), 0);
    EXPECT_TRUE(point->CheckOver());
}

TEST_F(MonsterPointTest, CreationsDueWhileItsPieceIsInThePoolWaitUntilItIsPassedAgain)
{
    MonsterPointObject* point = Point(0, 2, 3, {1}, 2.0f, 10.0f);
    frames(2);
    ASSERT_EQ(Battle().MonsterCount(), 1u);
    point->gameObject()->SetActive(false);
    // Longer than the 18 seconds the whole schedule takes, so a timer still running would show up
    // as extra monsters.
    seconds(30);
    EXPECT_EQ(Battle().MonsterCount(), 1u) << "nothing is made while it is in the pool";
    point->gameObject()->SetActive(true);
    seconds(40);
    // One was made before the pause; the remaining two of its wave and three of the next make six.
    EXPECT_EQ(Battle().MonsterCount(), 6u) << "passed again, it sends the rest of the wave and the next";
    EXPECT_TRUE(point->CheckOver());
    EXPECT_EQ(Battle().NowWaveNum(), 0);
}

TEST_F(MonsterPointTest, SettingsThatCannotMakeAWaveAreLoggedAndKeepNoBattleFromBeingWon)
{
    struct Case {
        const char* what;
        int perWave;
        std::vector<int> ids;
        const char* logged;
    };
    // One bad kind spoils the whole list: {1, 5} sends nothing although 1 is valid.
    const Case cases[] = {
        {"no monster per wave", 0, {1}, "monsterNumOneWave is 0"},
        {"a negative count", -2, {1}, "monsterNumOneWave is -2"},
        {"no kinds", 3, {}, "monsterIDs is empty"},
        {"a kind beyond the table", 3, {1, 5}, "monster number 5"},
        {"a kind below 1", 3, {0}, "monster number 0"},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        MonsterPointObject* point = Point(0, 2, c.perWave, c.ids);
        seconds(3);
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.logged)) << c.what;
        EXPECT_EQ(Battle().MonsterCount(), 0u) << c.what;
        EXPECT_EQ(Battle().MaxWaveNum(), 0) << c.what << ": its waves are not counted";
        EXPECT_TRUE(Battle().CheckOver()) << c.what;
        engine::Object::Destroy(point->gameObject());
        Battle().ClearInfo();
    }
}

TEST_F(MonsterPointTest, EnablingAndDisablingArmAndDisarmWithALogLine)
{
    // The expected lines are logged at Info, so the level is set before the point is created.
    engine::Log::setLevel(engine::LogLevel::Info);
    testsupport::LogCapture log;
    // Too far away to wake, so isTrigger can turn false below only through the disabling.
    MonsterPointObject* point = Point(500, 1, 1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "怪物出生点被激活"));
    point->gameObject()->SetActive(false);
    EXPECT_FALSE(point->isTrigger);
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "怪物出生点失活了"));
}

} // namespace
