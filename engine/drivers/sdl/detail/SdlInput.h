// Translates SDL input events into the engine's input feed (engine/input/Input.h).
#pragma once

#include <SDL2/SDL_events.h>

#include "engine/input/KeyCode.h"

namespace engine {

/// The engine key for an SDL key code (SDL_Keycode); KeyCode::None for keys the engine does not know.
KeyCode keyFromSdl(int sdlKeycode);

/// The window's size in SDL window coordinates and in drawable pixels, for converting positions.
struct PointerSpace {
    int windowWidth = 1;
    int windowHeight = 1;
    int pixelWidth = 1;
    int pixelHeight = 1;
};

/// Feeds a keyboard, mouse, wheel, text or finger event to Input (positions become drawable pixels,
/// origin bottom-left; mouse events SDL synthesises from touches are skipped, so a finger counts once).
/// Also releases everything held when the window loses focus. Returns true when `event` was input.
bool feedSdlInputEvent(const SDL_Event& event, const PointerSpace& space);

} // namespace engine
