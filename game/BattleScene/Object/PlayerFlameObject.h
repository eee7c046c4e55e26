// The fire-magic fighter: reach 30, and with every strike a fire projectile along its facing besides
// the blow to the monsters around it.
#pragma once

#include "engine/core/TypeRegistryFwd.h"

#include "game/BattleScene/Object/PlayerBaseObject.h"

class PlayerFlameObject : public PlayerBaseObject {
public:
    static void describe(engine::TypeBuilder<PlayerFlameObject>& type);

    /// Search range and attack distance.
    static constexpr float kReach = 30.0f;

    /// The hit frame of the attack animation.
    void AtkEvent();

    void update() override;

private:
    void LaunchProjectile();
};
