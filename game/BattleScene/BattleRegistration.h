// The battle's component and panel types, and its two physics layers.
#pragma once

namespace BattleRegistration {

/// Layer of the fighters' colliders.
inline constexpr int kPlayLayer = 8;
/// Layer of the monsters' colliders.
inline constexpr int kMonsterLayer = 9;

} // namespace BattleRegistration

/// Registers the battle's types for scene and template files and names the layers "Play" and "Monster".
void registerBattleTypes();
