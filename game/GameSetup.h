// What the executable needs to know about the game: its component types and its first scene.
#pragma once

#include <string>

namespace GameSetup {

inline constexpr const char* kFirstScene = "LoginScene";

/// Registers the engine's and the game's component types (idempotent).
void registerTypes();

/// Loads the configuration tables (through the data owner); returns what makes them unusable, or "".
std::string checkTables();

} // namespace GameSetup
