// A monster of the battle: it chases one fighter chosen at random when it is made (keeping up with
// the squad once the squad has passed it), strikes when it is close, reacts to hits at most once every
// two seconds and dies when its health runs out. Its attack animation calls AtkEvent at the hit frame,
// its death animation DieEvent at the end, which removes it from the battle and raises E_Win when that
// was the last thing standing between the team and the win.
#pragma once

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistryFwd.h"
#include "game/Data/MonsterInfo.h"

class MonsterObject : public engine::Component {
public:
    static void describe(engine::TypeBuilder<MonsterObject>& type);

    /// Seconds between two hit reactions.
    static constexpr float kHitReactionInterval = 2.0f;
    /// Radius of the strike sphere, one unit ahead and one unit up.
    static constexpr float kStrikeRadius = 1.0f;
    /// Units per second a monster behind its quarry walks faster than the squad, to catch up.
    static constexpr int kCatchUpMargin = 2;

    engine::Ref<engine::Animator> animator;
    /// Its row of the monster table (shared, read-only).
    const MonsterInfo* monsterInfo = nullptr;
    int hp = 0;
    /// Dying: set when health reaches 0 or less.
    bool isDie = false;
    /// Game time at which the last attack started.
    float frontTime = 0.0f;
    /// Game time at which the last hit reaction started.
    float getHitFrontTime = 0.0f;
    /// Walking speed: the table's, halved while an attack is under way.
    int moveSpeed = 0;
    /// The fighter it chases (or the squad, with no fighter), chosen once.
    engine::Ref<engine::Transform> roleTransform;

    /// Takes its fighting values from `info` and picks its quarry.
    void InitInfo(const MonsterInfo& info);
    /// Takes `dmg` unless dying; dies at 0 or less.
    void GetHit(int dmg);
    void Die();
    /// The hit frame: strikes every fighter collider in its sphere.
    void AtkEvent();
    /// The end of the death animation.
    void DieEvent();

    void awake() override;
    void update() override;

private:
    // The table's speed (halved while attacking), or enough to catch up while behind the quarry.
    float WalkingSpeed(const glm::vec3& aim) const;

    bool m_dieEventDone = false;
};
