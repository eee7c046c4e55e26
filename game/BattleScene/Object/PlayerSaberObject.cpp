/*
 * Runs the shared fight at a reach of 5 and, in AtkEvent, which is registered by name, plays sound
 * and effect before striking the monsters around.
 */
#include "game/BattleScene/Object/PlayerSaberObject.h"

#include "engine/core/TypeRegistry.h"

#include "game/Framework/Music/MusicMgr.h"

void PlayerSaberObject::update()
{
    Fight(kReach);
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
