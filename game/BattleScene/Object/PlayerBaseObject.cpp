/*
 * Runs one frame of a fighter's battle: Fight keeps or looks for a target, turns the body and sets
 * the attack trigger, while the damage itself comes from StrikeMonsters, which the derived classes
 * call from their attack event. Joystick events only store a direction, which Fight uses when it
 * has neither a target in reach nor a newly found one. GetHit lowers the health and hands over to
 * Die, which restores it in the same call. Both effects go through PlayEffect, which creates a
 * copy once and replays it afterwards.
 */
#include "game/BattleScene/Object/PlayerBaseObject.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "game/BattleScene/BattleSceneMgr.h"
#include "game/BattleScene/Object/MonsterObject.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "game/Framework/Music/MusicMgr.h"
#include "game/Framework/Res/ResMgr.h"
#include "game/Framework/Util/MathUtil.h"

namespace {

// Degrees between two directions; 0 when either is too short to have one.
float AngleBetween(const glm::vec3& a, const glm::vec3& b)
{
    const float lengths = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (lengths < 1e-15f)
        return 0.0f;
    // Rounding can push the quotient slightly past 1, where acos would return NaN and the facing
    // test in Fight would go wrong.
    return MathUtil::Rad2Deg(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)));
}

void RestartParticles(engine::GameObject* effect)
{
    for (engine::ParticleSystem* particles : effect->GetComponentsInChildren<engine::ParticleSystem>(true))
        particles->Restart();
}

} // namespace

void PlayerBaseObject::awake()
{
    animator = gameObject()->GetComponent<engine::Animator>();
    EventCenter::Instance()->AddEventListener<E_EventType::E_Joystick>(this, &PlayerBaseObject::CheckDirChange);
    // Health is copied here, so a later change of hp reaches nowHp only at the next Die.
    nowHp = hp;
}

void PlayerBaseObject::onDestroy()
{
    EventCenter::Instance()->RemoveEventListener<E_EventType::E_Joystick>(this, &PlayerBaseObject::CheckDirChange);
}

void PlayerBaseObject::CheckDirChange(glm::vec2 dir)
{
    // Only the sideways part is used and z stays 1: a stick at x = 0.5 gives (0.5, 0, 1), about 27
    // degrees off straight ahead.
    nowMoveDir = glm::vec3(dir.x, 0.0f, 1.0f);
}

// Needs a direction of non-zero length, since normalize would otherwise give NaN; both calls in
// Fight test the length first.
void PlayerBaseObject::TurnToward(const glm::vec3& direction)
{
    engine::Transform* self = transform();
    const glm::quat wanted = glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0.0f, 1.0f, 0.0f));
    // A share of the remaining turn, not a fixed angle: roundSpeed 10 and a frame of 0.02 s turn
    // 20% of the way. The clamp keeps a long frame from overshooting.
    const float fraction = std::clamp(roundSpeed * engine::Time::deltaTime(), 0.0f, 1.0f);
    self->setRotation(glm::slerp(self->rotation(), wanted, fraction));
}

void PlayerBaseObject::Fight(float reach)
{
    engine::Transform* self = transform();
    const glm::vec3 position = self->position();
    MonsterObject* target = targetObj.get();
    if (target && !target->isDie && glm::distance(position, target->transform()->position()) <= reach) {
        monsterPos = target->transform()->position();
        // Levelled to the fighter's height so that it turns about the vertical axis only and does
        // not tilt.
        monsterPos.y = position.y;
        const glm::vec3 toTarget = monsterPos - position;
        if (glm::dot(toTarget, toTarget) > 1e-12f)
            TurnToward(toTarget);
        // A target on the very same spot gives an angle of 0, so the fighter may still strike it.
        if (AngleBetween(self->forward(), toTarget) >= kFacingTolerance)
            return;
        const float now = float(engine::Time::time());
        if (now - nowAtkTime >= atkOffset) {
            if (animator)
                animator->SetTrigger("Atk");
            nowAtkTime = now;
        }
        return;
    }
    if (MonsterObject* found = BattleSceneMgr::Instance()->FindMonster(position, int(reach))) {
        // The new target is only remembered here; turning and striking begin with the next call.
        targetObj = found;
        return;
    }
    if (glm::dot(nowMoveDir, nowMoveDir) >= 1e-10f) {
        TurnToward(nowMoveDir);
        if (animator)
            animator->SetBool("Run", true);
    } else if (animator) {
        animator->SetBool("Run", false);
    }
}

void PlayerBaseObject::GetHit(int dmg)
{
    // Every hit costs health, but the reaction is limited by hitOffset: with 1 s, hits at 5.0, 5.4
    // and 6.1 react at 5.0 and 6.1.
    nowHp -= dmg;
    const float now = float(engine::Time::time());
    if (now - nowHitTime >= hitOffset) {
        if (animator)
            animator->SetTrigger("GetHit");
        nowHitTime = now;
    }
    if (nowHp <= 0)
        Die();
}

void PlayerBaseObject::Die()
{
    EventCenter::Instance()->EventTrigger<E_EventType::E_PlayerDie>(this);
    // Full health again, whatever the excess: 10 health and a blow of 15 leave -5, then 10.
    nowHp = hp;
    MusicMgr::Instance()->PlaySound("SFX_Heal_Cast");
    PlayEffect(healVFX, "VFX/HealCast");
}

void PlayerBaseObject::StrikeMonsters()
{
    std::vector<MonsterObject*> struck;
    const glm::vec3 centre = transform()->position() + glm::vec3(0.0f, 1.0f, 0.0f);
    MathUtil::OverlapSphere<MonsterObject>(centre, kStrikeRadius, engine::Layers::GetMask({"Monster"}),
                                           [&struck](MonsterObject* monster) { struck.push_back(monster); });
    // Death is tested at the moment of each blow, not at collection, so a monster that died
    // earlier in this loop is skipped.
    for (MonsterObject* monster : struck)
        if (!monster->isDie)
            monster->GetHit(atk);
}

void PlayerBaseObject::PlayEffect(engine::Ref<engine::GameObject>& slot, const std::string& path)
{
    if (engine::GameObject* effect = slot.get()) {
        RestartParticles(effect);
        return;
    }
    engine::Ref<PlayerBaseObject> self(this);
    // Points into the fighter itself, so the callback may use it only after self has shown that
    // the fighter still exists.
    engine::Ref<engine::GameObject>* where = &slot;
    ResMgr::Instance()->LoadAsync<engine::Template>(path, [self, where](std::shared_ptr<engine::Template> templ) {
        PlayerBaseObject* fighter = self.get();
        if (!fighter || !templ)
            return;
        // Two requests made before the first arrival: the second one replays the copy the first made.
        if (engine::GameObject* made = where->get()) {
            RestartParticles(made);
            return;
        }
        engine::GameObject* copy = engine::Instantiate(*templ, fighter->transform(), false);
        if (!copy)
            return;
        *where = copy;
        copy->transform()->setPosition(fighter->transform()->position() + glm::vec3(0.0f, 1.0f, 0.0f));
    });
}

void PlayerBaseObject::describe(engine::TypeBuilder<PlayerBaseObject>& type)
{
    type.field("roundSpeed", &PlayerBaseObject::roundSpeed)
        .field("atk", &PlayerBaseObject::atk)
        .field("atkOffset", &PlayerBaseObject::atkOffset)
        .field("hp", &PlayerBaseObject::hp)
        .field("hitOffset", &PlayerBaseObject::hitOffset);
}
