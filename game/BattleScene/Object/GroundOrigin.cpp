#include "game/BattleScene/Object/GroundOrigin.h"

#include "engine/core/GameObject.h"
#include "game/BattleScene/Object/PlayerGroupObject.h"
#include "game/Framework/EventCenter/EventCenter.h"

void GroundOrigin::start()
{
    gameObject()->SetActive(true);
}

// Late in the frame, like the pooled pieces, so that its switching-off and their requests see the
// squad at the same place. Reaching the squad makes it and puts it to listening.
void GroundOrigin::lateUpdate()
{
    PlayerGroupObject* squad = PlayerGroupObject::Instance();
    const float squadZ = squad->transform()->position().z;
    const float z = transform()->position().z;
    if (isTrigger) {
        isTrigger = false;
        if (z - squadZ <= 0.0f)
            EventCenter::Instance()->EventTrigger<E_EventType::E_CreateGround>();
    }
    if (squadZ - z >= PlayerGroupObject::kGroundLength) {
        isTrigger = true;
        squad->OpenGate();
        gameObject()->SetActive(false);
    }
}
