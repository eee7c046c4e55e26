/*
 * Keeps one process-wide record of keyboard, mouse, touch and axis input, which the static Input
 * functions write and read. A frame starts with beginFrame, which clears the one-frame edges; the
 * on* functions then record events, and the queries read the result. Held state lasts until a
 * release arrives, while down and up flags, scroll and text last one frame. The first finger is
 * also replayed as pointer movement and mouse button 0, so code that reads only the mouse works
 * with touch. Smoothed axes are derived from the held keys and step at most once per frame.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// The usual keyboard axis feel: reaches full tilt in a third of a second, falls back as fast, and
// jumps to zero first when the direction reverses.
constexpr float kAxisSensitivity = 3.0f;
constexpr float kAxisGravity = 3.0f;

// Each direction has two alternative keys, and holding either one is enough.
struct AxisKeys {
    std::string_view name;
    KeyCode negative[2];
    KeyCode positive[2];
};

// The position in this table is also the index into State::axis, which takes its size from here.
// The error text in axisIndex lists the names by hand, so a new axis must be added there too.
constexpr AxisKeys kAxes[] = {
    {"Horizontal", {KeyCode::LeftArrow, KeyCode::A}, {KeyCode::RightArrow, KeyCode::D}},
    {"Vertical", {KeyCode::DownArrow, KeyCode::S}, {KeyCode::UpArrow, KeyCode::W}},
};
constexpr int kAxisCount = int(std::size(kAxes));

// A slot stays live for the rest of the frame in which its finger lifts, so that queries can still
// see the Ended or Canceled phase. beginFrame frees it afterwards.
struct TouchSlot {
    Touch touch;
    bool live = false;
};

struct State {
    // Indexed by the numeric KeyCode. A key pressed and released within one frame ends up with
    // held false but both down and up true, so a quick tap is not lost.
    std::bitset<kKeyCodeLimit> held, down, up;
    bool mouseHeld[Input::kMouseButtons] = {};
    bool mouseDown[Input::kMouseButtons] = {};
    bool mouseUp[Input::kMouseButtons] = {};
    bool anyDown = false;
    glm::vec2 pointer{0.0f};
    glm::vec2 scroll{0.0f};
    std::string text;
    TouchSlot touches[Input::kMaxTouches];
    // The finger that drives the pointer and mouse button 0. Any negative value means there is
    // none.
    int primaryFinger = -1;
    float axis[kAxisCount] = {};
    // Axes advance once per frame with that frame's delta: at the frame's first axis query (after its
    // events) or, when nothing asked, at the next beginFrame.
    std::uint64_t frame = 0;
    // The frame for which the axes were last stepped. Both counters start at 0, so the axes stay
    // still until the first beginFrame has moved frame on to 1.
    std::uint64_t axisFrame = 0;
    // Unknown axis names already logged, so that a bad name queried in every frame does not flood
    // the log.
    std::set<std::string, std::less<>> reportedAxes;
};

// The function-local static is built on first use, so input calls made during static
// initialization still find a constructed State.
State& state()
{
    static State s;
    return s;
}

// Accepts 1 to 319 and turns None and anything outside the table into -1. Callers must test for -1
// before indexing the bitsets.
int keyIndex(KeyCode key)
{
    int i = int(key);
    return i > 0 && i < kKeyCodeLimit ? i : -1;
}

// Guards the mouse arrays: only 0 to 4 may be used as an index.
bool validButton(int button)
{
    return button >= 0 && button < Input::kMouseButtons;
}

// Matching is case-sensitive, so "horizontal" is unknown. insert().second is true only when the
// name was not yet in the set, which limits the log to one line per name.
int axisIndex(std::string_view name)
{
    for (int i = 0; i < kAxisCount; ++i)
        if (kAxes[i].name == name)
            return i;
    State& s = state();
    if (s.reportedAxes.insert(std::string(name)).second)
        Log::error("input: no axis named \"", name, "\" (known: Horizontal, Vertical)");
    return -1;
}

// Opposite directions cancel: LeftArrow with D gives 1 - 1 = 0. Two keys for the same direction
// still count as 1. The index must be valid, since it is not checked here.
float rawAxis(int i)
{
    const State& s = state();
    auto anyHeld = [&](const KeyCode(&keys)[2]) {
        return s.held[std::size_t(keys[0])] || s.held[std::size_t(keys[1])];
    };
    return (anyHeld(kAxes[i].positive) ? 1.0f : 0.0f) - (anyHeld(kAxes[i].negative) ? 1.0f : 0.0f);
}

// Moves each axis one step of dt towards its raw direction. Reversing from 1.0 to the left with dt
// 0.1 first drops to 0, then steps to -0.3 in the same call; without the drop the value would have
// to travel back through the positive range.
void advanceAxes(float dt)
{
    State& s = state();
    // Marks this frame as done, so settleAxesForFrame does not step the axes a second time.
    s.axisFrame = s.frame;
    for (int i = 0; i < kAxisCount; ++i) {
        float target = rawAxis(i);
        float& v = s.axis[i];
        if (target != 0.0f) {
            if (v * target < 0.0f)
                v = 0.0f;
            // The min and max stop the value exactly at the target: 0.9 with a step of 0.3 gives
            // 1.0, not 1.2.
            v = target > 0.0f ? std::min(target, v + kAxisSensitivity * dt)
                              : std::max(target, v - kAxisSensitivity * dt);
        } else {
            float fall = kAxisGravity * dt;
            // A value within one step of zero lands on zero, so it cannot swing from side to side.
            // copysign makes the step point towards zero for either sign: with a fall of 0.3, -0.8
            // becomes -0.5 and 0.2 becomes 0.
            v = std::abs(v) <= fall ? 0.0f : v - std::copysign(fall, v);
        }
    }
}

// The first call in a frame steps the axes and later ones do nothing, so the number of queries
// does not affect the speed. A key event that arrives after that first call shows in the smoothed
// axes from the next frame on.
void settleAxesForFrame()
{
    State& s = state();
    if (s.axisFrame != s.frame)
        advanceAxes(Time::unscaledDeltaTime());
}

// Finds the slot a finger occupies, including one that ended earlier in this frame. The pointer
// leads into the shared State, so writes through it change the touch that queries return.
TouchSlot* findTouch(int fingerId)
{
    for (TouchSlot& t : state().touches)
        if (t.live && t.touch.fingerId == fingerId)
            return &t;
    return nullptr;
}

} // namespace

bool Input::GetKey(KeyCode key)
{
    int i = keyIndex(key);
    return i >= 0 && state().held[std::size_t(i)];
}

// Stays true for the rest of the frame even if the key has already been released again.
bool Input::GetKeyDown(KeyCode key)
{
    int i = keyIndex(key);
    return i >= 0 && state().down[std::size_t(i)];
}

// Releases made by releaseAll are reported here too, so an up edge does not prove that the user
// let go.
bool Input::GetKeyUp(KeyCode key)
{
    int i = keyIndex(key);
    return i >= 0 && state().up[std::size_t(i)];
}

// Also true when a finger becomes the primary one, because onTouch reports that as a press of
// mouse button 0.
bool Input::anyKeyDown()
{
    return state().anyDown;
}

bool Input::GetMouseButton(int button)
{
    return validButton(button) && state().mouseHeld[button];
}
bool Input::GetMouseButtonDown(int button)
{
    return validButton(button) && state().mouseDown[button];
}
bool Input::GetMouseButtonUp(int button)
{
    return validButton(button) && state().mouseUp[button];
}
glm::vec2 Input::mousePosition()
{
    return state().pointer;
}
glm::vec2 Input::mouseScrollDelta()
{
    return state().scroll;
}
// The reference leads to the live buffer, which onText extends and beginFrame clears. Copy the
// string to keep it beyond the frame.
const std::string& Input::inputString()
{
    return state().text;
}

// Includes touches that ended or were canceled in this frame.
int Input::touchCount()
{
    return int(std::count_if(std::begin(state().touches), std::end(state().touches),
                             [](const TouchSlot& t) { return t.live; }));
}

// Counts live slots only: with the first slot free and the next two live, index 1 gives the third
// slot. The index is lowered only when the slot is live, thanks to the short-circuit. Since a
// finger's index can shift when another one lifts, follow a finger by its fingerId instead.
Touch Input::GetTouch(int index)
{
    for (const TouchSlot& t : state().touches)
        if (t.live && index-- == 0)
            return t.touch;
    return Touch{};
}

float Input::GetAxis(std::string_view axisName)
{
    int i = axisIndex(axisName);
    if (i < 0)
        return 0.0f;
    // Must come before the read, or the value returned would still be the previous frame's.
    settleAxesForFrame();
    return state().axis[i];
}

// Works from the held keys directly, so it follows an event at once and does not step the smoothed
// axes.
float Input::GetAxisRaw(std::string_view axisName)
{
    int i = axisIndex(axisName);
    return i < 0 ? 0.0f : rawAxis(i);
}

// Held keys, held buttons and the pointer position carry over; only what belongs to a single frame
// is cleared.
void Input::beginFrame()
{
    // Has to run before the frame counter moves, so that a frame in which nobody asked for an axis
    // still gets its step. The step uses whatever delta Time reports at this moment.
    settleAxesForFrame();
    State& s = state();
    ++s.frame;
    s.down.reset();
    s.up.reset();
    std::fill(std::begin(s.mouseDown), std::end(s.mouseDown), false);
    std::fill(std::begin(s.mouseUp), std::end(s.mouseUp), false);
    s.anyDown = false;
    s.scroll = glm::vec2(0.0f);
    s.text.clear();
    for (TouchSlot& t : s.touches) {
        if (!t.live)
            continue;
        // The final phase has been visible for its frame, so the slot can now be handed to another
        // finger.
        if (t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled) {
            t.live = false;
            continue;
        }
        // A finger still down counts as stationary until an event says otherwise. The delta must
        // go back to zero because onTouch adds to it.
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = glm::vec2(0.0f);
    }
}

// Records an edge only when the held state really changes, so a release for a key that was not
// down is ignored as well. Keys outside the table are dropped.
void Input::onKey(KeyCode key, bool down)
{
    int i = keyIndex(key);
    if (i < 0)
        return;
    State& s = state();
    auto bit = std::size_t(i);
    // Auto-repeat arrives as more "down" events for a held key: not a new press.
    if (s.held[bit] == down)
        return;
    s.held[bit] = down;
    (down ? s.down : s.up)[bit] = true;
    // Latched for the frame: a later release does not clear it.
    s.anyDown = s.anyDown || down;
}

// Follows the same edge rule as onKey. onTouch and releaseAll come through here too, so touch
// presses and forced releases create ordinary button edges.
void Input::onMouseButton(int button, bool down)
{
    if (!validButton(button))
        return;
    State& s = state();
    if (s.mouseHeld[button] == down)
        return;
    s.mouseHeld[button] = down;
    (down ? s.mouseDown : s.mouseUp)[button] = true;
    s.anyDown = s.anyDown || down;
}

void Input::onPointerMove(float x, float y)
{
    state().pointer = glm::vec2(x, y);
}

// Adds up within the frame: two events of (0, 1) read as (0, 2).
void Input::onScroll(float dx, float dy)
{
    state().scroll += glm::vec2(dx, dy);
}

void Input::onText(std::string_view utf8)
{
    state().text += utf8;
}

// Began claims a slot, and the other phases update the slot already claimed. Events of the primary
// finger are passed on to the pointer and mouse button 0 as well.
void Input::onTouch(int fingerId, TouchPhase phase, float x, float y)
{
    State& s = state();
    glm::vec2 at(x, y);
    TouchSlot* slot = findTouch(fingerId);
    if (phase == TouchPhase::Began) {
        // A finger that begins again while its slot is still live, for example after lifting in
        // the same frame, reuses that slot instead of taking a second one.
        if (!slot) {
            auto free =
                std::find_if(std::begin(s.touches), std::end(s.touches), [](const TouchSlot& t) { return !t.live; });
            // With all ten slots taken the new finger is dropped. Its later events find no slot
            // and are ignored below.
            if (free == std::end(s.touches))
                return;
            slot = &*free;
            slot->live = true;
        }
        slot->touch = Touch{fingerId, at, glm::vec2(0.0f), TouchPhase::Began};
        // Later fingers never take over the pointer, so it does not jump while a drag goes on.
        if (s.primaryFinger < 0) {
            s.primaryFinger = fingerId;
            onPointerMove(x, y);
            onMouseButton(0, true);
        }
        return;
    }
    // Covers fingers that were dropped for lack of a slot and those whose Began was not received.
    if (!slot)
        return;
    // Sums all the moves in a frame: from x = 10 to 13 and then to 17 gives 3 + 4 = 7. The delta
    // must be taken before position is overwritten on the next line.
    slot->touch.deltaPosition += at - slot->touch.position;
    slot->touch.position = at;
    // A finger that began this frame reports Began even if it also moved.
    if (phase != TouchPhase::Moved || slot->touch.phase != TouchPhase::Began)
        slot->touch.phase = phase;
    if (fingerId != s.primaryFinger)
        return;
    onPointerMove(x, y);
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
        onMouseButton(0, false);
        // Other fingers still down do not inherit the pointer; it takes a new Began to choose the
        // next primary finger.
        s.primaryFinger = -1;
    }
}

// Goes through the normal event functions so that every release leaves its up edge. Smoothed axes
// are not zeroed: with no key held they fall back over the following frames.
void Input::releaseAll()
{
    State& s = state();
    for (KeyCode key : allKeyCodes())
        onKey(key, false);
    for (int b = 0; b < kMouseButtons; ++b)
        onMouseButton(b, false);
    // Touches that already ended keep their phase. Passing the current position back adds no
    // movement to the delta. For the primary finger, button 0 was released just above, so the
    // release inside onTouch changes nothing.
    for (TouchSlot& t : s.touches)
        if (t.live && t.touch.phase != TouchPhase::Ended && t.touch.phase != TouchPhase::Canceled)
            onTouch(t.touch.fingerId, TouchPhase::Canceled, t.touch.position.x, t.touch.position.y);
}

// Unlike releaseAll, this leaves no up edges behind. It also restarts the frame counters and lets
// unknown axis names be logged again.
void Input::reset()
{
    state() = State{};
}

} // namespace engine
