#include "game/BattleScene/Object/PlayerSaberObject.h"

#include "engine/core/TypeRegistry.h"

#include "game/BattleScene/Object/MonsterObject.h"
#include "game/Framework/Music/MusicMgr.h"

void PlayerSaberObject::update()
{
    Fight(targetObj, monsterPos, kReach);
}

void PlayerSaberObject::Die()
{
    PlayerBaseObject::Die();
    PlayHeal(healVFX);
}

void PlayerSaberObject::AtkEvent()
{
    MusicMgr::Instance()->PlaySound("SFX_BasicAttack");
    PlayEffect(atkVFX, "VFX/BasicAttack");
    StrikeMonsters();
}

void PlayerSaberObject::describe(engine::TypeBuilder<PlayerSaberObject>& type)
{
    type.base<PlayerBaseObject>().method("AtkEvent", &PlayerSaberObject::AtkEvent);
}
