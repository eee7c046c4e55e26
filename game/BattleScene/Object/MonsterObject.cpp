/*
 * Runs one monster from its creation to its removal. The creator adds the component and then calls
 * InitInfo; until then the missing table row keeps update and AtkEvent idle. update chases the
 * quarry and only triggers the attack animation, whose hit frame deals the damage in AtkEvent.
 * GetHit leads to Die, which merely marks the monster and starts the death animation; DieEvent
 * then takes it off the battle's list and checks whether the battle is over.
 */
#include "game/BattleScene/Object/MonsterObject.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "game/BattleScene/BattleSceneMgr.h"
#include "game/BattleScene/Object/PlayerBaseObject.h"
#include "game/BattleScene/Object/PlayerGroupObject.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "game/Framework/Util/MathUtil.h"

void MonsterObject::awake()
{
    animator = gameObject()->GetComponent<engine::Animator>();
}

void MonsterObject::InitInfo(const MonsterInfo& info)
{
    // Only the address is kept, so the table row must stay in place for as long as the monster
    // lives.
    monsterInfo = &info;
    hp = info.hp;
    moveSpeed = info.moveSpeed;
    if (animator)
        animator->SetBool("Run", true);
    // Chosen once and not replaced: if the quarry's object goes away, the handle empties and
    // update leaves the monster standing.
    roleTransform = BattleSceneMgr::Instance()->GetRolePos();
}

void MonsterObject::update()
{
    engine::Transform* quarry = roleTransform.get();
    if (isDie || !quarry || !monsterInfo)
        return;
    engine::Transform* self = transform();
    // The goal is the spot one unit in front of the quarry, and the attack distance below is
    // measured to that spot.
    const glm::vec3 aim = quarry->position() + quarry->forward();
    self->lookAt(aim);
    self->translate(self->forward() * (WalkingSpeed(aim) * engine::Time::deltaTime()));
    if (animator)
        animator->SetBool("Run", true);
    const float now = float(engine::Time::time());
    if (glm::distance(self->position(), aim) < 1.0f && now - frontTime >= monsterInfo->atkOffset) {
        // Stored as a whole number, so 5 becomes 2; AtkEvent restores the full speed at the hit
        // frame.
        moveSpeed = monsterInfo->moveSpeed / 2;
        frontTime = now;
        if (animator)
            animator->SetTrigger("Atk");
    }
}

float MonsterObject::WalkingSpeed(const glm::vec3& aim) const
{
    // The squad walks along z faster than any monster: one it has passed would fall behind for good and
    // the battle could never end. Behind its quarry a monster keeps up, a little faster than the squad.
    if (transform()->position().z >= aim.z || BattleSceneMgr::Instance()->roleObjList.empty())
        return float(moveSpeed);
    const int squad = PlayerGroupObject::kBaseSpeed + BattleSceneMgr::Instance()->playerGroupSpeed;
    // With base speed 7, a bonus of 1 and the margin of 2, the floor is 10: a monster of speed 4
    // walks at 10, one of 12 keeps its 12. This also overrides the halved attack speed.
    return float(std::max(moveSpeed, squad + kCatchUpMargin));
}

void MonsterObject::AtkEvent()
{
    if (!monsterInfo)
        return;
    moveSpeed = monsterInfo->moveSpeed;
    engine::Transform* self = transform();
    const int atk = monsterInfo->atk;
    // The "Play" mask limits the strike to the fighters' layer, so other monsters in the sphere
    // are not hurt.
    MathUtil::OverlapSphere<PlayerBaseObject>(self->position() + self->forward() + self->up(), kStrikeRadius,
                                              engine::Layers::GetMask({"Play"}),
                                              [atk](PlayerBaseObject* fighter) { fighter->GetHit(atk); });
}

void MonsterObject::GetHit(int dmg)
{
    if (isDie)
        return;
    // Damage counts on every hit, only the reaction is rationed: hits at 10, 11 and 12 s all cost
    // health, but the animation plays at 10 and 12.
    hp -= dmg;
    const float now = float(engine::Time::time());
    if (now - getHitFrontTime >= kHitReactionInterval) {
        getHitFrontTime = now;
        if (animator)
            animator->SetTrigger("GetHit");
    }
    if (hp <= 0)
        Die();
}

void MonsterObject::Die()
{
    // Set at once so that update and GetHit ignore the monster while its death animation runs.
    isDie = true;
    if (animator)
        animator->SetBool("Die", true);
}

void MonsterObject::DieEvent()
{
    // The death clip may be entered again while "Die" stays set; the battle must hear of it only once,
    // or one last monster would pay several wins.
    if (m_dieEventDone)
        return;
    m_dieEventDone = true;
    BattleSceneMgr* battle = BattleSceneMgr::Instance();
    // Must come before the checks below, or this monster would still count as alive and the last
    // death would not end the battle. The object itself stays for two more seconds.
    battle->RemoveMonster(this);
    engine::Object::Destroy(gameObject(), 2.0f);
    if (battle->CheckOver())
        EventCenter::Instance()->EventTrigger<E_EventType::E_Win>();
    else if (battle->surrender && battle->Cleared())
        battle->EndGivenUp();
}

void MonsterObject::describe(engine::TypeBuilder<MonsterObject>& type)
{
    type.method("AtkEvent", &MonsterObject::AtkEvent).method("DieEvent", &MonsterObject::DieEvent);
}
