/*
 * Plays the impact sound once when the effect starts and at the same moment schedules the effect's
 * own removal.
 */
#include "game/BattleScene/Object/HitObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/Framework/Music/MusicMgr.h"

void HitObject::start()
{
    MusicMgr::Instance()->PlaySound("SFX_MagicAttack_Fire_Hit");
    engine::Object::Destroy(gameObject(), time);
}

void HitObject::describe(engine::TypeBuilder<HitObject>& type)
{
    type.field("time", &HitObject::time);
}
