/*
 * Translates SDL events into calls on Input, with keys and buttons renumbered and positions turned
 * into drawable pixels counted from the bottom-left. No state is kept here: the caller passes the
 * window and drawable sizes with every event, so they must be current for positions to come out
 * right.
 */
#include "engine/drivers/sdl/detail/SdlInput.h"

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_touch.h>

#include "engine/input/Input.h"

namespace engine {
namespace {

// SDL numbers mouse buttons left 1, middle 2, right 3; the engine's are left 0, right 1, middle 2.
int buttonFromSdl(Uint8 button)
{
    // The side buttons follow as 3 and 4. Any further button gives -1, which feedSdlInputEvent
    // passes on to Input unfiltered.
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    case SDL_BUTTON_X2:
        return 4;
    default:
        return -1;
    }
}

// Scales window units to drawable pixels, which differ on high-density screens. With an 800x600
// window over 1600x1200 pixels the scale is 2, so the top-left position (0, 0) becomes (1, 1199)
// and the bottom row, y = 599, becomes 1. A window size of zero or less divides by 1 instead.
glm::vec2 toPixels(float x, float y, const PointerSpace& space)
{
    float sx = float(space.pixelWidth) / float(space.windowWidth > 0 ? space.windowWidth : 1);
    float sy = float(space.pixelHeight) / float(space.windowHeight > 0 ? space.windowHeight : 1);
    // SDL reports the pixel under the pointer from the top; the engine wants its centre from the bottom.
    return {(x + 0.5f) * sx, float(space.pixelHeight) - (y + 0.5f) * sy};
}

} // namespace

// Ranges are tried first, then single keys; a key with no counterpart gives KeyCode::None.
KeyCode keyFromSdl(int sdlKeycode)
{
    // Printable keys share their ASCII code with the engine's enumeration.
    if (sdlKeycode > 0 && sdlKeycode < 128) {
        // The cast accepts any number from 1 to 127, even one the enumeration does not name, so
        // the name lookup weeds those out.
        auto key = KeyCode(sdlKeycode);
        return keyCodeName(key) == "None" ? KeyCode::None : key;
    }
    // Works by offset: F3 is SDLK_F1 + 2 and becomes KeyCode::F1 + 2. This needs the engine's F1
    // to F12, and Keypad1 to Keypad9 below, to stay consecutive and in order.
    if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12)
        return KeyCode(int(KeyCode::F1) + (sdlKeycode - SDLK_F1));
    if (sdlKeycode >= SDLK_KP_1 && sdlKeycode <= SDLK_KP_9)
        return KeyCode(int(KeyCode::Keypad1) + (sdlKeycode - SDLK_KP_1));
    switch (sdlKeycode) {
    // SDL numbers keypad 0 after keypad 9, so it falls outside the range above and needs its own
    // case.
    case SDLK_KP_0:
        return KeyCode::Keypad0;
    case SDLK_KP_PERIOD:
        return KeyCode::KeypadPeriod;
    case SDLK_KP_DIVIDE:
        return KeyCode::KeypadDivide;
    case SDLK_KP_MULTIPLY:
        return KeyCode::KeypadMultiply;
    case SDLK_KP_MINUS:
        return KeyCode::KeypadMinus;
    case SDLK_KP_PLUS:
        return KeyCode::KeypadPlus;
    case SDLK_KP_ENTER:
        return KeyCode::KeypadEnter;
    case SDLK_KP_EQUALS:
        return KeyCode::KeypadEquals;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_INSERT:
        return KeyCode::Insert;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_PAGEUP:
        return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
        return KeyCode::PageDown;
    case SDLK_NUMLOCKCLEAR:
        return KeyCode::Numlock;
    case SDLK_CAPSLOCK:
        return KeyCode::CapsLock;
    case SDLK_SCROLLLOCK:
        return KeyCode::ScrollLock;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RGUI:
        return KeyCode::RightCommand;
    case SDLK_LGUI:
        return KeyCode::LeftCommand;
    case SDLK_PRINTSCREEN:
        return KeyCode::Print;
    case SDLK_MENU:
    case SDLK_APPLICATION:
        return KeyCode::Menu;
    case SDLK_PAUSE:
        return KeyCode::Pause;
    case SDLK_CLEAR:
        return KeyCode::Clear;
    default:
        return KeyCode::None;
    }
}

// Returns true when the event was an input event, including those dropped as duplicates, and false
// when the caller should still look at it.
bool feedSdlInputEvent(const SDL_Event& event, const PointerSpace& space)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // SDL repeats key-down events while a key is held, and they are passed on as they come, so
        // one press can reach Input as several downs.
        Input::onKey(keyFromSdl(event.key.keysym.sym), event.type == SDL_KEYDOWN);
        return true;
    case SDL_TEXTINPUT:
        Input::onText(event.text.text);
        return true;
    case SDL_MOUSEMOTION: {
        // SDL can make mouse events out of touches. The finger events below already report those,
        // so the copies are swallowed here and in the button and wheel cases.
        if (event.motion.which == SDL_TOUCH_MOUSEID)
            return true;
        glm::vec2 p = toPixels(float(event.motion.x), float(event.motion.y), space);
        Input::onPointerMove(p.x, p.y);
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID)
            return true;
        glm::vec2 p = toPixels(float(event.button.x), float(event.button.y), space);
        // The position goes first, so the button change happens where the event says, even if no
        // motion event led there.
        Input::onPointerMove(p.x, p.y);
        Input::onMouseButton(buttonFromSdl(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
        return true;
    }
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID)
            return true;
        // With reversed ("natural") scrolling SDL marks the direction as flipped; negating both
        // axes brings the amounts back to the usual sign.
        float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        Input::onScroll(event.wheel.preciseX * flip, event.wheel.preciseY * flip);
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // The reverse case: touches SDL makes from the mouse, already reported as mouse events.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID)
            return true;
        TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                           : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
        // Finger positions are fractions of the window.
        float x = event.tfinger.x * float(space.pixelWidth);
        // SDL measures the fraction from the top, so it is inverted: 0.25 on a drawable 1200
        // pixels high gives 900. No half pixel is added, as a fraction is a point and not a pixel
        // index.
        float y = (1.0f - event.tfinger.y) * float(space.pixelHeight);
        Input::onTouch(int(event.tfinger.fingerId), phase, x, y);
        return true;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            Input::releaseAll();
        // False even after the release above, so the caller can still act on the focus change and
        // other window events.
        return false;
    default:
        return false;
    }
}

} // namespace engine
