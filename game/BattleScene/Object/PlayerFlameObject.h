// The fire-magic fighter: reach 30, and with every strike a fire projectile along its facing besides
// the blow to the monsters around it.
#pragma once

#include "game/BattleScene/Object/PlayerBaseObject.h"

class PlayerFlameObject : public PlayerBaseObject {
public:
    /// Search range and attack distance.
    static constexpr float kReach = 30.0f;

    /// The hit frame of the attack animation.
    void AtkEvent();

    void update() override;

private:
    void LaunchProjectile();
};
