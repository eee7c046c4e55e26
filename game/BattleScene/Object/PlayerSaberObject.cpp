#include "game/BattleScene/Object/PlayerSaberObject.h"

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
