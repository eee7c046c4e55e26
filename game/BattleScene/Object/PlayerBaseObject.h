// The battle body of a team member, carried along under the squad. Each frame it turns to its target
// and strikes when it faces it and its cadence allows, or looks for the earliest-made monster within
// its reach, or faces the joystick's steering direction. When its health runs out it raises
// E_PlayerDie (the battle panel takes its full health off the team's bar) and is whole again at once.
// The two kinds, close-range and fire magic, differ in reach, strike sound and effect and projectile.
#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistryFwd.h"

class MonsterObject;

class PlayerBaseObject : public engine::Component {
public:
    static void describe(engine::TypeBuilder<PlayerBaseObject>& type);

    /// Radius of the strike sphere, centred one unit above the fighter.
    static constexpr float kStrikeRadius = 4.0f;
    /// The fighter strikes only when facing its target closer than this, in degrees.
    static constexpr float kFacingTolerance = 5.0f;

    /// Turning rate: each frame turns this × frame time of the way (template setting).
    float roundSpeed = 10.0f;
    /// Damage of one strike to each monster in the strike sphere (template setting).
    int atk = 100;
    /// Seconds between the starts of two attacks (template setting).
    float atkOffset = 1.0f;
    /// Full health, and what one exhaustion costs the team (template setting).
    int hp = 10;
    /// Seconds between two hit reactions (template setting).
    float hitOffset = 1.0f;
    int nowHp = 0;
    float nowHitTime = 0.0f;
    float nowAtkTime = 0.0f;
    engine::Ref<engine::Animator> animator;
    /// (x, 0, 1) from the last joystick event; zero until the first.
    glm::vec3 nowMoveDir{0.0f};
    /// The healing effect, made at the first exhaustion and replayed after.
    engine::Ref<engine::GameObject> healVFX;
    /// The strike effect, made at the first strike and replayed after.
    engine::Ref<engine::GameObject> atkVFX;
    /// The monster it fights; empty or dead while it looks for one.
    engine::Ref<MonsterObject> targetObj;
    /// Where the target stands, at the fighter's own height.
    glm::vec3 monsterPos{0.0f};

    /// Takes a monster's strike.
    void GetHit(int dmg);
    /// The health has run out: announces it, restores the fighter and plays the healing.
    void Die();

    void awake() override;
    void onDestroy() override;

protected:
    /// One frame of choosing, turning to and striking a target within `reach`.
    void Fight(float reach);
    /// Strikes each monster collider in the strike sphere (collected before the sound and the effect).
    void StrikeMonsters();
    /// Replays `slot`'s particles, or makes it from the effect template `path` (once it has loaded and
    /// if this fighter still exists), under the fighter and one unit above it.
    void PlayEffect(engine::Ref<engine::GameObject>& slot, const std::string& path);

private:
    void CheckDirChange(glm::vec2 dir);
    void TurnToward(const glm::vec3& direction);
};
