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
    engine::Layers::define(BattleRegistration::kPlayLayer, "Play");
    engine::Layers::define(BattleRegistration::kMonsterLayer, "Monster");

    engine::TypeRegistry::add<MonsterPointObject>("MonsterPointObject");
    engine::TypeRegistry::add<MonsterObject>("MonsterObject");

    engine::TypeRegistry::add<PlayerBaseObject>("PlayerBaseObject");
    engine::TypeRegistry::add<PlayerSaberObject>("PlayerSaberObject");
    engine::TypeRegistry::add<PlayerFlameObject>("PlayerFlameObject");
    engine::TypeRegistry::add<ProjectileObject>("ProjectileObject");
    engine::TypeRegistry::add<HitObject>("HitObject");

    engine::TypeRegistry::add<PlayerGroupObject>(std::string(PlayerGroupObject::kTypeName));
    engine::TypeRegistry::add<GroundPool>("GroundPool");
    engine::TypeRegistry::add<GroundOrigin>("GroundOrigin");
    engine::TypeRegistry::add<CameraMove>("CameraMove");
    engine::TypeRegistry::add<FireMotion>("FireMotion");
    engine::TypeRegistry::add<SpeedDash>("SpeedDash");

    engine::TypeRegistry::add<BattlePanel>("BattlePanel");
    engine::TypeRegistry::add<BattleOverPanel>("BattleOverPanel");
    engine::TypeRegistry::add<BattleReturnPanel>("BattleReturnPanel");
}
