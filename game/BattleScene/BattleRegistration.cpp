/*
 * Ties the battle's component and panel classes to the strings by which data files and callers by
 * name reach them. For each class, add gives the name, field exposes a member that data may set,
 * and method exposes a function to be called by name. The strings are a contract with whatever
 * uses them: the spawn point's Invoke calls and the monsters' layer mask use literals that must
 * match the ones given here.
 */
#include "game/BattleScene/BattleRegistration.h"

#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "game/BattleScene/Camera/CameraMove.h"
#include "game/BattleScene/Object/FireMotion.h"
#include "game/BattleScene/Object/GroundOrigin.h"
#include "game/BattleScene/Object/GroundPool.h"
#include "game/BattleScene/Object/HitObject.h"
#include "game/BattleScene/Object/MonsterObject.h"
#include "game/BattleScene/Object/MonsterPointObject.h"
#include "game/BattleScene/Object/PlayerFlameObject.h"
#include "game/BattleScene/Object/PlayerGroupObject.h"
#include "game/BattleScene/Object/PlayerSaberObject.h"
#include "game/BattleScene/Object/ProjectileObject.h"
#include "game/BattleScene/Object/SpeedDash.h"
#include "game/BattleScene/UI/BattleOverPanel.h"
#include "game/BattleScene/UI/BattlePanel.h"
#include "game/BattleScene/UI/BattleReturnPanel.h"

void registerBattleTypes()
{
    // MonsterObject::AtkEvent builds its mask from the string "Play", so this name must stay the
    // same there and here for strikes to find the fighters.
    engine::Layers::define(BattleRegistration::kPlayLayer, "Play");
    engine::Layers::define(BattleRegistration::kMonsterLayer, "Monster");

    using MP = MonsterPointObject;
    // The two methods are exposed because the spawn point schedules them through Invoke with these
    // very strings. As nowNum and nowID are settings too, a point can start with a group on its
    // way: nowNum 3 and nowID 2 send three monsters of number 2 before the first wave is drawn.
    engine::TypeRegistry::add<MP>("MonsterPointObject")
        .field("maxWave", &MP::maxWave)
        .field("monsterNumOneWave", &MP::monsterNumOneWave)
        .field("nowNum", &MP::nowNum)
        .field("nowID", &MP::nowID)
        .field("monsterIDs", &MP::monsterIDs)
        .field("createOffsetTime", &MP::createOffsetTime)
        .field("delayTime", &MP::delayTime)
        .method("CreateWave", &MP::CreateWave)
        .method("CreateMonster", &MP::CreateMonster);
    // No fields are exposed, since InitInfo fills health and speed from the monster table.
    engine::TypeRegistry::add<MonsterObject>("MonsterObject")
        .method("AtkEvent", &MonsterObject::AtkEvent)
        .method("DieEvent", &MonsterObject::DieEvent);

    using PB = PlayerBaseObject;
    // Settings shared by the fighters are registered once on their base; the saber and flame types
    // link to it through base and add only their own AtkEvent.
    engine::TypeRegistry::add<PB>("PlayerBaseObject")
        .field("roundSpeed", &PB::roundSpeed)
        .field("atk", &PB::atk)
        .field("atkOffset", &PB::atkOffset)
        .field("hp", &PB::hp)
        .field("hitOffset", &PB::hitOffset);
    engine::TypeRegistry::add<PlayerSaberObject>("PlayerSaberObject")
        .base<PB>()
        .method("AtkEvent", &PlayerSaberObject::AtkEvent);
    engine::TypeRegistry::add<PlayerFlameObject>("PlayerFlameObject")
        .base<PB>()
        .method("AtkEvent", &PlayerFlameObject::AtkEvent);
    engine::TypeRegistry::add<ProjectileObject>("ProjectileObject")
        .field("moveSpeed", &ProjectileObject::moveSpeed)
        .field("aTK", &ProjectileObject::aTK)
        .method("Hit", &ProjectileObject::Hit);
    engine::TypeRegistry::add<HitObject>("HitObject").field("time", &HitObject::time);

    // The name is taken from the class's own constant, which keeps this entry in step with other
    // uses of kTypeName.
    engine::TypeRegistry::add<PlayerGroupObject>(std::string(PlayerGroupObject::kTypeName));
    engine::TypeRegistry::add<GroundPool>("GroundPool");
    engine::TypeRegistry::add<GroundOrigin>("GroundOrigin");
    // The target is left out of the settings: BattleSceneMgr::InitInfo assigns it when the battle
    // is set up.
    engine::TypeRegistry::add<CameraMove>("CameraMove")
        .field("offsetPos", &CameraMove::offsetPos)
        .field("moveSpeed", &CameraMove::moveSpeed);
    // prePos and curPos are running state that start overwrites, so data has no say in them.
    engine::TypeRegistry::add<FireMotion>("FireMotion")
        .field("renderers", &FireMotion::renderers)
        .field("revelspeed", &FireMotion::revelspeed)
        .field("safeDistance", &FireMotion::safeDistance);
    engine::TypeRegistry::add<SpeedDash>("SpeedDash")
        .field("MotionTarget", &SpeedDash::MotionTarget)
        .field("followSpeed", &SpeedDash::followSpeed)
        .field("SafeDistanceMin", &SpeedDash::SafeDistanceMin)
        .field("SafeDistanceMax", &SpeedDash::SafeDistanceMax)
        .field("renderers", &SpeedDash::renderers);

    engine::TypeRegistry::add<BattlePanel>("BattlePanel");
    engine::TypeRegistry::add<BattleOverPanel>("BattleOverPanel");
    engine::TypeRegistry::add<BattleReturnPanel>("BattleReturnPanel");
}
