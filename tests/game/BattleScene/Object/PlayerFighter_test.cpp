// The managers are process-wide: every case runs in its own process.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "game/BattleScene/Object/PlayerFlameObject.h"
#include "game/BattleScene/Object/PlayerSaberObject.h"
#include "game/BattleScene/Object/ProjectileObject.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "support/game/BattleStage.h"

namespace {

using battletest::BattleStage;
using battletest::Team;

// Role rows of the fixture: 0 is close-range, 1 fire magic.
constexpr int kSaberRow = 0;
constexpr int kFlameRow = 1;

// Cases for single fighters on an opened stage. They either let frames run, so that the fighter
// finds its target, turns and attacks by itself, or call AtkEvent and GetHit directly to test a
// blow or an exhaustion without waiting for an animation.
class FighterTest : public BattleStage {
protected:
    FighterTest()
    {
        Open();
        // Counts exhaustions through the public event, so a case sees how often it was raised and
        // not just the health left afterwards.
        EventCenter::Instance()->AddEventListener<E_EventType::E_PlayerDie>(
            engine::Delegate<PlayerBaseObject*>([this](PlayerBaseObject*) { ++exhaustions; }));
    }
    /// A battle of one fighter of `row`, the squad holding still, the fighter facing +z.
    PlayerBaseObject* Alone(int row)
    {
        auto team = Team({row});
        Battle().InitInfo(team);
        // With the squad standing still, distances in the cases stay those given to Monster().
        Squad().nowMoveDir = glm::vec3(0.0f);
        return Fighter(0)->GetComponent<PlayerBaseObject>();
    }
    static int Projectiles() { return int(RootsWith<ProjectileObject>().size()); }
    int exhaustions = 0;
};

TEST_F(FighterTest, EachKindTakesAMonsterAtItsReachAndNotBeyond)
{
    struct Case {
        int row;
        float distance;
        bool taken;
    };
    // Both reaches include their limit: 5 and 30 are taken, a hundredth of a unit more is not.
    for (Case c : {Case{kSaberRow, 5.0f, true}, Case{kSaberRow, 5.01f, false}, Case{kFlameRow, 30.0f, true},
                   Case{kFlameRow, 30.01f, false}}) {
        PlayerBaseObject* fighter = Alone(c.row);
        MonsterObject* monster = Monster({0, 0, c.distance});
        monster->roleTransform = {}; // it stands where it is
        frames(1);
        // An empty target differs from the monster too, so one comparison serves both the taken
        // and the untaken cases.
        EXPECT_EQ(fighter->targetObj.get() == monster, c.taken) << "row " << c.row << " at " << c.distance;
        // Fighter and monster are both removed and a frame is run, so neither can affect the next
        // row.
        Battle().ClearInfo();
        engine::Object::Destroy(monster->gameObject());
        frames(1);
    }
}

TEST_F(FighterTest, ItTargetsTheEarlierMonsterOverANearerLaterOne)
{
    PlayerBaseObject* fighter = Alone(kSaberRow);
    // Both stand within the reach of 5, so distance alone would favour the second; the one created
    // first has to win.
    MonsterObject* earlier = Monster({0, 0, 4});
    MonsterObject* nearer = Monster({0, 0, 2});
    earlier->roleTransform = nearer->roleTransform = {};
    frames(1);
    EXPECT_EQ(fighter->targetObj.get(), earlier);
}

TEST_F(FighterTest, ItStrikesOnlyWhenFacingItsTargetWithinFiveDegrees)
{
    PlayerBaseObject* fighter = Alone(kSaberRow);
    fighter->roundSpeed = 0.0f; // it does not turn by itself here
    MonsterObject* monster = Monster({0, 0, 4});
    monster->roleTransform = {};
    struct Case {
        float yaw; // degrees away from the monster
        bool strikes;
    };
    // The limit is exclusive: 5.0 degrees does not strike, 4.9 does.
    for (Case c : {Case{5.0f, false}, Case{4.9f, true}, Case{30.0f, false}}) {
        fighter->transform()->setRotation(engine::Transform::eulerToQuat({0, c.yaw, 0}));
        // A trigger set by an earlier round would still read as set, so it is cleared before the
        // frame under test.
        fighter->animator->ResetTrigger("Atk");
        // Puts the last attack far in the past, leaving the angle as the only thing that decides.
        fighter->nowAtkTime = -10.0f;
        frames(1);
        EXPECT_EQ(fighter->animator->GetTrigger("Atk"), c.strikes) << c.yaw << " degrees";
    }
    // Facing it, but within its cadence: no second attack.
    fighter->animator->ResetTrigger("Atk");
    frames(1);
    EXPECT_FALSE(fighter->animator->GetTrigger("Atk"));
}

TEST_F(FighterTest, ItTurnsToItsTargetAtItsTurningRate)
{
    PlayerBaseObject* fighter = Alone(kSaberRow);
    // The monster is at a right angle to the fighter's +z, so forward().x is the sine of the angle
    // turned so far: 0 at the start, 1 when facing it.
    MonsterObject* monster = Monster({4, 0, 0});
    monster->roleTransform = {};
    frames(2);
    const glm::vec3 ahead = fighter->transform()->forward();
    // 0.3 and 0.95 correspond to about 17 and 72 degrees of the 90, wide bounds for two frames of
    // turning.
    EXPECT_GT(ahead.x, 0.3f) << "turned part of the way";
    EXPECT_LT(ahead.x, 0.95f) << "but not at once";
    seconds(2);
    EXPECT_NEAR(fighter->transform()->forward().x, 1.0f, 1e-3f);
    // It could not strike at the start, being 90 degrees off; once turned, it attacks without
    // further help.
    EXPECT_TRUE(fighter->animator->GetTrigger("Atk"));
}

TEST_F(FighterTest, ThreeStrikesOfFourExhaustItOnceAndItIsWholeAgain)
{
    PlayerBaseObject* fighter = Alone(kSaberRow);
    // Full health is 10: two strikes leave 2, the third passes 0 and raises the event. The 2
    // points too many are not taken from the restored health.
    for (int i = 0; i < 3; ++i)
        fighter->GetHit(4);
    EXPECT_EQ(exhaustions, 1);
    EXPECT_EQ(fighter->nowHp, kFighterHp);
    EXPECT_EQ(Battle().roleObjList.size(), 1u) << "it stays in the squad";
}

TEST_F(FighterTest, TheStrikeDamagesEveryLivingMonsterInTheSphere)
{
    PlayerBaseObject* fighter = Alone(kSaberRow);
    MonsterObject* near = Monster({0, 0, 3});
    // About 2.2 units away, well inside the sphere, so only its dying can spare it; the one at 8
    // is spared by distance.
    MonsterObject* dying = Monster({1, 0, 2});
    MonsterObject* far = Monster({0, 0, 8});
    for (MonsterObject* m : {near, dying, far})
        m->roleTransform = {};
    dying->Die();
    // Read after Die(), which leaves hp alone, so any later drop comes from the strike.
    const int full = near->hp;
    // Called without a frame running, so the damage must be dealt within the call itself.
    static_cast<PlayerSaberObject*>(fighter)->AtkEvent();
    EXPECT_EQ(near->hp, full - kFighterAtk);
    EXPECT_EQ(dying->hp, full);
    EXPECT_EQ(far->hp, full);
}

TEST_F(FighterTest, TheFirstStrikeMakesItsEffectAndLaterOnesReplayIt)
{
    auto* fighter = static_cast<PlayerSaberObject*>(Alone(kSaberRow));
    fighter->AtkEvent();
    // The effect is not there when AtkEvent returns; it arrives in a later frame.
    frames(2);
    engine::GameObject* effect = fighter->atkVFX.get();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform()->parent(), fighter->transform());
    EXPECT_EQ(effect->transform()->position(), fighter->transform()->position() + glm::vec3(0, 1, 0));
    fighter->AtkEvent();
    fighter->AtkEvent();
    frames(2);
    EXPECT_EQ(fighter->atkVFX.get(), effect);
    // The unchanged pointer does not rule out a second copy that nobody holds, so the children are
    // counted by name as well.
    int copies = 0;
    for (int i = 0; i < fighter->transform()->childCount(); ++i)
        copies += fighter->transform()->child(i)->gameObject()->name() == "BasicAttack";
    EXPECT_EQ(copies, 1) << "one effect copy, replayed";
    auto* particles = effect->GetComponentInChildren<engine::ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_TRUE(particles->isPlaying());
}

TEST_F(FighterTest, AnExhaustionHealsWithTheHealingEffect)
{
    auto* fighter = static_cast<PlayerFlameObject*>(Alone(kFlameRow));
    // A blow of exactly full health is enough for one exhaustion.
    fighter->GetHit(kFighterHp);
    frames(2);
    ASSERT_NE(fighter->healVFX.get(), nullptr);
    engine::GameObject* effect = fighter->healVFX.get();
    fighter->GetHit(kFighterHp);
    frames(2);
    // The second healing reuses the first effect object.
    EXPECT_EQ(fighter->healVFX.get(), effect);
    EXPECT_EQ(exhaustions, 2);
}

TEST_F(FighterTest, AnEffectArrivingAfterItsFighterIsGoneIsNotMade)
{
    auto* fighter = static_cast<PlayerSaberObject*>(Alone(kSaberRow));
    fighter->AtkEvent();
    // No frame has run since the attack, so the effect is still on its way when its fighter goes.
    Battle().ClearInfo();
    frames(3);
    EXPECT_EQ(engine::GameObject::Find("BasicAttack"), nullptr);
}

TEST_F(FighterTest, TheFireMageLaunchesAProjectileThatStrikesTheFirstMonsterItTouches)
{
    auto* fighter = static_cast<PlayerFlameObject*>(Alone(kFlameRow));
    MonsterObject* monster = Monster({0, 0, 20});
    monster->roleTransform = {};
    const int full = monster->hp;
    fighter->AtkEvent();
    frames(2);
    ASSERT_EQ(Projectiles(), 1);
    // Read while the projectile exists, since it is gone after the hit.
    const int damage = RootsWith<ProjectileObject>()[0]->aTK;
    // At 30 units a second, 20 units take about 0.7 seconds. 1.5 seconds is thus past the hit, but
    // short of the impact's end at about 2.7.
    seconds(1.5);
    EXPECT_EQ(Projectiles(), 0);
    EXPECT_EQ(monster->hp, full - damage) << "the projectile's damage, from 20 units away";
    EXPECT_NE(engine::GameObject::Find("FireMagicHit"), nullptr);
    seconds(2.1);
    EXPECT_EQ(engine::GameObject::Find("FireMagicHit"), nullptr) << "the impact lasts two seconds";
}

TEST_F(FighterTest, AProjectileThatTouchesNothingEndsAfterFiveSecondsWhereItIs)
{
    auto* fighter = static_cast<PlayerFlameObject*>(Alone(kFlameRow));
    fighter->AtkEvent();
    frames(2);
    ASSERT_EQ(Projectiles(), 1);
    // Just short of the five seconds; the 0.3 below carries it past them.
    seconds(4.8);
    EXPECT_EQ(Projectiles(), 1);
    seconds(0.3);
    EXPECT_EQ(Projectiles(), 0);
    engine::GameObject* impact = engine::GameObject::Find("FireMagicHit");
    ASSERT_NE(impact, nullptr);
    // The tolerance of 2 units is about a fifteenth of a second of flight.
    EXPECT_NEAR(impact->transform()->position().z, 150.0f, 2.0f) << "30 units a second for five seconds";
}

TEST_F(FighterTest, AProjectileOnADyingMonsterIsUsedUpWithoutDamage)
{
    auto* fighter = static_cast<PlayerFlameObject*>(Alone(kFlameRow));
    MonsterObject* monster = Monster({0, 0, 10});
    monster->roleTransform = {};
    // An hp set by hand next to Die() gives a value that only damage could change.
    monster->hp = 5;
    monster->Die();
    fighter->AtkEvent();
    // The 10 units take a third of a second, and a lifetime of five seconds is not over, so the
    // projectile must have ended on the monster.
    seconds(1);
    EXPECT_EQ(Projectiles(), 0);
    EXPECT_EQ(monster->hp, 5);
}

TEST_F(FighterTest, ProjectilesInFlightEndWithoutImpactOnceTheTeamHasLeft)
{
    auto* fighter = static_cast<PlayerFlameObject*>(Alone(kFlameRow));
    fighter->AtkEvent();
    frames(2);
    ASSERT_EQ(Projectiles(), 1);
    Battle().ClearInfo();
    frames(2);
    EXPECT_EQ(Projectiles(), 0);
    // An impact made when the five seconds ran out would last until about second seven, so it
    // would still be found at six.
    seconds(6);
    EXPECT_EQ(engine::GameObject::Find("FireMagicHit"), nullptr);
}

TEST_F(FighterTest, WithNoTargetItFacesTheJoystickAndRunsOnlyAfterTheFirstEvent)
{
    PlayerBaseObject* fighter = Alone(kSaberRow);
    frames(1);
    EXPECT_FALSE(fighter->animator->GetBool("Run"));
    EventCenter::Instance()->EventTrigger<E_EventType::E_Joystick>(glm::vec2(1.0f, 0.0f));
    // The stick's sideways part is added to a constant step ahead, so full right means diagonally
    // forward.
    EXPECT_EQ(fighter->nowMoveDir, glm::vec3(1, 0, 1));
    seconds(2);
    EXPECT_TRUE(fighter->animator->GetBool("Run"));
    // The direction (1, 0, 1) at unit length has an x of about 0.707, that is 45 degrees.
    EXPECT_NEAR(fighter->transform()->forward().x, std::sqrt(0.5f), 1e-3f);
    EventCenter::Instance()->EventTrigger<E_EventType::E_Joystick>(glm::vec2(0.0f));
    EXPECT_EQ(fighter->nowMoveDir, glm::vec3(0, 0, 1)) << "released: straight ahead";
}

} // namespace
