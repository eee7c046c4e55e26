// The close-range fighter: reach 5, a sword sound and a slash effect with every strike.
#pragma once

#include "engine/core/TypeRegistryFwd.h"

#include "game/BattleScene/Object/PlayerBaseObject.h"

class PlayerSaberObject : public PlayerBaseObject {
public:
    static void describe(engine::TypeBuilder<PlayerSaberObject>& type);

    /// Search range and attack distance.
    static constexpr float kReach = 5.0f;

    /// The hit frame of the attack animation.
    void AtkEvent();

    void update() override;
};
