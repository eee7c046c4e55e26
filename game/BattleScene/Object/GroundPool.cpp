/*
 * Runs one ground piece through its repeated trips out of the pool. Enabling places it, records
 * its tagged parts and lends them to the effector; the late update then sends one request for a
 * successor and one return to the pool. Disabling or destroying it takes the parts back and
 * restores them.
 */
#include "game/BattleScene/Object/GroundPool.h"

#include "engine/core/GameObject.h"
#include "game/BattleScene/BattleSceneMgr.h"
#include "game/BattleScene/Object/PlayerGroupObject.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "game/Framework/Pool/PoolMgr.h"

void GroundPool::onEnable()
{
    // Both flags were cleared when the piece was last released, so each reuse has to arm them
    // again.
    isTrigger = true;
    isPushobj = true;
    // Only read here, so groundNum must be right before the piece is enabled: 1 gives z 138, 2
    // gives 276.
    const float z = PlayerGroupObject::kGroundLength * float(BattleSceneMgr::Instance()->groundNum);
    transform()->setPosition(glm::vec3(0.0f, 0.0f, z));
    engine::GameObject* effectorObject = engine::GameObject::Find("transformEffector");
    transformEffector = effectorObject ? effectorObject->GetComponent<TransformEffector>() : nullptr;
    // Must follow the move, since world positions are recorded, and precede the effector, so that
    // the parts are recorded before it can animate them.
    CollectGround(transform());
    if (TransformEffector* effector = transformEffector.get())
        for (const auto& part : groundList)
            effector->AddList(part.get());
}

void GroundPool::CollectGround(engine::Transform* ground)
{
    // A parent is listed before its children. ReleaseParts restores in the same order, so moving a
    // parent cannot disturb a child already put back.
    if (ground->gameObject()->compareTag(kPartTag)) {
        groundList.emplace_back(ground);
        originLocationList.push_back(ground->position());
        originRotationsList.push_back(ground->eulerAngles());
        originScalesList.push_back(ground->localScale());
    }
    for (int i = 0; i < ground->childCount(); ++i)
        CollectGround(ground->child(i));
}

// Late in the frame, so the squad has made this frame's step (see PlayerGroupObject).
void GroundPool::lateUpdate()
{
    const float squadZ = PlayerGroupObject::Instance()->transform()->position().z;
    const float z = transform()->position().z;
    // A piece at z 138 asks once the squad reaches 138 and returns once it reaches 276.
    if (isTrigger && z - squadZ <= 0.0f) {
        isTrigger = false;
        EventCenter::Instance()->EventTrigger<E_EventType::E_CreateGround>();
    }
    if (isPushobj && squadZ - z >= PlayerGroupObject::kGroundLength) {
        isPushobj = false;
        // Back in the pool first: a request waiting for the gate takes this very piece.
        PoolMgr::Instance()->PushObj(gameObject());
        PlayerGroupObject::Instance()->OpenGate();
    }
}

void GroundPool::onDisable()
{
    ReleaseParts();
}

void GroundPool::onDestroy()
{
    // If onDisable has already emptied the lists, this finds no parts to restore.
    ReleaseParts();
}

void GroundPool::ReleaseParts()
{
    isTrigger = false;
    isPushobj = false;
    TransformEffector* effector = transformEffector.get();
    for (std::size_t i = 0; i < groundList.size(); ++i) {
        engine::Transform* part = groundList[i].get();
        if (!part)
            continue;
        part->setPosition(originLocationList[i]);
        part->setEulerAngles(originRotationsList[i]);
        part->setLocalScale(originScalesList[i]);
        if (effector)
            effector->RemoveList(part);
    }
    groundList.clear();
    originLocationList.clear();
    originRotationsList.clear();
    originScalesList.clear();
}
