// What the executable needs to know about the game: its component types and its first scene.
#pragma once

#include "game/Captions.h"
#include <string>

namespace GameSetup {

inline constexpr const char* kFirstScene = "LoginScene";
/// The game's name wherever the player sees it: the window, the login title, the desktop entry.
inline constexpr const char* kProductName = Caption::kProductName;
/// What a second copy of the game on the same saves shows before it stops.
inline constexpr const char* kAlreadyRunning = Caption::kAlreadyRunning;

/// Registers the engine's and the game's component types (idempotent).
void registerTypes();

/// Loads the configuration tables (through the data owner); returns what makes them unusable, or "".
std::string checkTables();

/// Checks the built-in resources the game cannot run without (the UI camera, canvas and event
/// system); returns what is wrong, or "".
std::string checkResources();

/// The first step of quitting, before the world is torn down: a focus session under way is logged as
/// quit, and every shown panel is hidden as the panel manager hides it, so what a panel saves on
/// hiding (the settings panel's values) is saved.
void shutdown();

} // namespace GameSetup
