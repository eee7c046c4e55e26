/*
 * Shows an SDL information box with no parent window, turning SDL's zero-for-success into true.
 */
#include "engine/platform/SdlMessageBox.h"

#include <SDL2/SDL.h>

namespace engine::SdlMessageBox {

bool show(const std::string& title, const std::string& text)
{
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) == 0;
}

} // namespace engine::SdlMessageBox
