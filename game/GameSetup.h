// What the executable needs to know about the game: its component types and its first scene.
#pragma once

namespace GameSetup {

inline constexpr const char* kFirstScene = "LoginScene";

/// Registers the engine's and the game's component types (idempotent).
void registerTypes();

} // namespace GameSetup
