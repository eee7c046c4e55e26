// The managers are process-wide: every case runs in its own process.
#include "game/BattleScene/Object/MonsterObject.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/BattleScene/Object/PlayerSaberObject.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "support/game/BattleStage.h"

namespace {

using battletest::BattleStage;
using battletest::Team;

class MonsterTest : public BattleStage {
protected:
    MonsterTest()
    {
        Open();
        // Counts how often the win event is raised, so a case can tell once from twice.
        EventCenter::Instance()->AddEventListener<E_EventType::E_Win>(engine::Delegate<>([this] { ++wins; }));
    }
    int wins = 0;
};

TEST_F(MonsterTest, DamageIsAlwaysTakenButTheHitReactionAtMostOnceInTwoSeconds)
{
    MonsterObject* monster = Monster({0, 0, 30}, 3); // 900 health
    // Waits longer than the two-second limit, so the first strike is free to show its reaction.
    seconds(3);
    monster->GetHit(10);
    EXPECT_TRUE(monster->animator->GetTrigger("GetHit"));
    // Cleared by hand, so that a trigger seen later can only come from a later strike.
    monster->animator->ResetTrigger("GetHit");
    seconds(0.5);
    monster->GetHit(10);
    // Both strikes count, 900 - 10 - 10 = 880, although the second shows no reaction.
    EXPECT_EQ(monster->hp, 880);
    EXPECT_FALSE(monster->animator->GetTrigger("GetHit")) << "half a second after the last reaction";
    // 0.5 + 1.5 is exactly two seconds after the first reaction, so the limit itself is enough.
    // The strike in between did not restart the wait; otherwise only 1.5 seconds would have
    // passed.
    seconds(1.5);
    monster->GetHit(10);
    EXPECT_TRUE(monster->animator->GetTrigger("GetHit")) << "two seconds after it";
}

TEST_F(MonsterTest, ItDiesOnTheStrikeThatTakesItsHealthToZeroAndThenIgnoresStrikes)
{
    struct Case {
        int hp;
        int strike;
        bool dies;
    };
    // Exactly the remaining health kills, one point less does not, and more than the remaining
    // health is allowed.
    for (Case c : {Case{100, 100, true}, Case{100, 99, false}, Case{100, 250, true}}) {
        MonsterObject* monster = Monster({0, 0, 30});
        monster->hp = c.hp;
        monster->GetHit(c.strike);
        EXPECT_EQ(monster->isDie, c.dies) << c.hp << " struck for " << c.strike;
        EXPECT_EQ(monster->animator->GetBool("Die"), c.dies);
        if (c.dies) {
            // The value after the killing strike is compared with itself later, so the check does
            // not depend on whether health stops at zero.
            const int left = monster->hp;
            monster->GetHit(50);
            EXPECT_EQ(monster->hp, left) << "a dying monster takes no damage";
        }
    }
}

TEST_F(MonsterTest, ItWalksAtItsFighterAndSlowsToHalfSpeedWhileItsAttackIsUnderWay)
{
    auto team = Team({0});
    Battle().InitInfo(team);
    Squad().nowMoveDir = glm::vec3(0.0f);            // the squad holds still
    MonsterObject* monster = Monster({0, 0, 10}, 2); // speed 4, attacks every 1.2 s
    // The target is chosen when the monster is created, so the battle needs its team first.
    EXPECT_EQ(monster->roleTransform.get(), Fighter(0)->transform());
    const float before = glm::distance(monster->transform()->position(), Fighter(0)->transform()->position());
    frames(1);
    const float after = glm::distance(monster->transform()->position(), Fighter(0)->transform()->position());
    EXPECT_LT(after, before);
    EXPECT_TRUE(monster->animator->GetBool("Run"));
    // Close enough: one unit in front of the fighter.
    monster->transform()->setPosition(Fighter(0)->transform()->position() + glm::vec3(0, 0, 1.5f));
    // Longer than the attack interval of 1.2 seconds, so an attack has begun. The trigger stays
    // readable and the speed is down from 4 to 2.
    seconds(2);
    EXPECT_TRUE(monster->animator->GetTrigger("Atk"));
    EXPECT_EQ(monster->moveSpeed, 2);
    // Called by hand in place of the attack animation's event; it strikes and also gives back the
    // full speed.
    monster->AtkEvent();
    EXPECT_EQ(monster->moveSpeed, 4);
}

TEST_F(MonsterTest, ASpeedOfOneAttacksStandingStill)
{
    // A copy, so the change of speed does not reach the shared monster table.
    MonsterInfo slow = GameDataMgr::Instance()->monsterInfoLise[3];
    slow.moveSpeed = 1;
    auto team = Team({0});
    Battle().InitInfo(team);
    Squad().nowMoveDir = glm::vec3(0.0f);
    MonsterObject* monster = Monster({0, 0, 0.5f}, 3);
    // Set up a second time to take the changed speed, and given its target again afterwards.
    monster->InitInfo(slow);
    monster->roleTransform = Fighter(0)->transform();
    seconds(3);
    ASSERT_TRUE(monster->animator->GetTrigger("Atk"));
    // Halving works on whole numbers, so 1 / 2 is 0. The full speed must therefore come from the
    // monster's data: doubling 0 would never bring back 1.
    EXPECT_EQ(monster->moveSpeed, 0);
    monster->AtkEvent();
    EXPECT_EQ(monster->moveSpeed, 1);
}

TEST_F(MonsterTest, ItsStrikeHitsEveryFighterInItsSphereOnce)
{
    // Places follow the order in the team, so the second fighter stands 2 ahead of the first and
    // the third 2 to the right.
    auto team = Team({0, 2, 4});
    Battle().InitInfo(team);
    frames(1);
    // In front of the first fighter, facing it: the sphere one unit ahead and up reaches it alone.
    MonsterObject* monster = Monster({0, 0, 1.2f});
    monster->transform()->lookAt({0, 0, 0});
    monster->AtkEvent();
    auto* struck = Fighter(0)->GetComponent<PlayerBaseObject>();
    // A strike takes 4 health, and a loss of exactly 4 shows that the fighter was hit once.
    EXPECT_EQ(struck->nowHp, kFighterHp - 4);
    EXPECT_EQ(Fighter(1)->GetComponent<PlayerBaseObject>()->nowHp, kFighterHp)
        << "two units ahead of the first, behind the monster";
}

TEST_F(MonsterTest, TheLastMonsterRaisesTheWinOnceAtTheEndOfItsDeathAnimation)
{
    MonsterObject* monster = Monster({0, 0, 30});
    // More than its health, so one strike kills. Dying and leaving the battle are separate: the
    // win waits for DieEvent, which stands for the end of the animation.
    monster->GetHit(1000);
    EXPECT_EQ(wins, 0) << "not at the killing strike";
    monster->DieEvent();
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(Battle().MonsterCount(), 0u);
    monster->DieEvent();
    EXPECT_EQ(wins, 1) << "the death clip entered again pays nothing more";
    // The two checks at 1.9 and 2.1 seconds enclose the two-second delay before the object is
    // removed.
    seconds(1.9);
    EXPECT_NE(engine::GameObject::Find("Monster/SlimeGreen"), nullptr);
    seconds(0.2);
    EXPECT_EQ(engine::GameObject::Find("Monster/SlimeGreen"), nullptr) << "gone two seconds after the animation";
}

TEST_F(MonsterTest, ADeathWithAnotherMonsterStandingRaisesNoWin)
{
    MonsterObject* first = Monster({0, 0, 30});
    // Needs no pointer; it only has to be alive and registered, so that the battle is not over
    // when the first one's death ends.
    Monster({0, 0, 40});
    first->GetHit(1000);
    first->DieEvent();
    EXPECT_EQ(wins, 0);
}

} // namespace
