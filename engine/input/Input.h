// Keyboard, mouse, touch and axis state for the current frame.
// The platform's event pump (or an automation runner) feeds events through the on* functions after
// beginFrame(); game code and the widget toolkit read the state through the queries.
// Positions are window pixels with the origin at the bottom-left corner.
#pragma once

#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/input/KeyCode.h"

namespace engine {

enum class TouchPhase : int { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    /// Movement since the previous frame.
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    /// Mouse buttons 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
    static constexpr int kMouseButtons = 5;
    static constexpr int kMaxTouches = 10;

    // --- queries --------------------------------------------------------------------------------
    /// True while `key` is held.
    static bool GetKey(KeyCode key);
    /// True in the frame `key` went down.
    static bool GetKeyDown(KeyCode key);
    /// True in the frame `key` went up.
    static bool GetKeyUp(KeyCode key);
    /// True in a frame some key or mouse button went down.
    static bool anyKeyDown();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// The pointer in window pixels, origin bottom-left (the primary finger on a touch screen).
    static glm::vec2 mousePosition();
    /// Wheel movement this frame (y positive away from the user).
    static glm::vec2 mouseScrollDelta();
    /// Text typed this frame, UTF-8.
    static const std::string& inputString();
    static int touchCount();
    /// The `index`-th current touch (0 .. touchCount()-1); a default touch when out of range.
    static Touch GetTouch(int index);
    /// "Horizontal" (left/right arrows, A/D) or "Vertical" (down/up arrows, S/W), smoothed towards the
    /// keys' direction: -1 .. 1. Unknown names log an error once and read 0.
    static float GetAxis(std::string_view axisName);
    /// The same axis without smoothing: -1, 0 or 1.
    static float GetAxisRaw(std::string_view axisName);

    // --- feed (platform event pump, automation) --------------------------------------------------
    /// Once per frame before events are fed: forgets this-frame edges and settles touches.
    static void beginFrame();
    static void onKey(KeyCode key, bool down);
    static void onMouseButton(int button, bool down);
    /// The pointer moved to (x, y), window pixels, origin bottom-left.
    static void onPointerMove(float x, float y);
    static void onScroll(float dx, float dy);
    static void onText(std::string_view utf8);
    /// A finger event; the first finger down drives the pointer and mouse button 0 until it lifts.
    static void onTouch(int fingerId, TouchPhase phase, float x, float y);
    /// Releases everything (focus lost: no key stays stuck down); the releases count as this frame's ups.
    static void releaseAll();
    /// Forgets all state, axes included. For tests.
    static void reset();
};

} // namespace engine
