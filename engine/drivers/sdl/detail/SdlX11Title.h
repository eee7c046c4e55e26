// The window's legacy X11 title (WM_NAME, WM_ICON_NAME). SDL writes the UTF-8 title into it as if it
// were Latin-1, so window lists that read the legacy property show it garbled; written as compound
// text it reads right everywhere. Nothing happens off X11.
#pragma once

#include <string>

struct SDL_Window;

namespace engine {

/// Writes `title` (UTF-8) into `window`'s legacy X11 title properties.
void setLegacyX11Title(SDL_Window* window, const std::string& title);

} // namespace engine
