/*
 * Asks SDL for the native X11 handles behind a window, converts the title to compound text and
 * sets it as both the window's name and its icon name.
 */
#include "engine/drivers/sdl/detail/SdlX11Title.h"

#include <SDL2/SDL_syswm.h>

#ifdef GROVE_HAS_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace engine {

void setLegacyX11Title(SDL_Window* window, const std::string& title)
{
#ifdef GROVE_HAS_X11
    SDL_SysWMinfo info;
    // SDL reads this version to know the struct's layout, so it must be set before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    char* text = const_cast<char*>(title.c_str());
    XTextProperty property{};
    if (Xutf8TextListToTextProperty(info.info.x11.display, &text, 1, XCompoundTextStyle, &property) != Success)
        return;
    XSetWMName(info.info.x11.display, info.info.x11.window, &property);
    XSetWMIconName(info.info.x11.display, info.info.x11.window, &property);
    XFree(property.value);
    // Xlib buffers requests; this sends them now.
    XFlush(info.info.x11.display);
#else
    (void)window;
    (void)title;
#endif
}

} // namespace engine
