// The automation runner: a script of one command a line ('#' starts a comment) that drives the real
// program through its real input path, one frame at a time:
//   frames N · seconds S · wait-for NAME S · click NAME · press NAME · release · drag NAME DX DY [STEPS] ·
//   key KEY ·
//   expect-text NAME TEXT… · expect-active NAME true|false · expect-interactable NAME true|false ·
//   expect-count NAME N · expect-apart NAME OTHER · expect-inside NAME · expect-number NAME MIN MAX ·
//   expect-position NAME x|y|z MIN MAX · expect-visible NAME · screenshot FILE · screenshot-shown FILE · quit
// NAME is an object name or a path of direct parents ("Panel/btnOk", matched as a suffix), quoted when
// it holds spaces; "A//B" is B anywhere below A, however deep; "NAME#K" is the K-th active match (from
// 0) in hierarchy order, which for rows is their order on screen. Without "#K" the first active match
// is used. `wait-for NAME S` waits until NAME is active, failing after S seconds (what a worker brings
// on the real clock arrives when the machine gets to it). `expect-count NAME N` holds when exactly N active objects
// match; `expect-apart NAME OTHER` when the on-screen rectangles of two active widgets do not overlap (touching edges
// may); `expect-inside NAME` when the rectangle of the active widget NAME and those of the active controls below it lie
// inside the window (a control scrolled out of its view is skipped; one partly scrolled out counts by the part in
// view); `expect-number NAME MIN MAX` when the label shows a number from MIN to MAX (a counting display caught
// mid-way); `expect-position NAME AXIS MIN MAX` when that coordinate of the object's world position
// lies from MIN to MAX (an object on its way, or at its place); `expect-visible NAME` when a scene
// object's position shows inside the window in front of the main camera with no widget over it.
// `screenshot` writes the last frame drawn; `screenshot-shown` what the window shows of it (where the
// window can say), to check that what was drawn reached the screen.
// Pointer commands press at
// the control's centre through Input, so the event system decides what receives them (a covered or
// disabled control does not react). `expect-active NAME false` also holds when no such object exists.
// DX and DY are reference units of the control's canvas, y up. A failed expectation prints the line,
// what was expected and what was found, and quits with exit code 1. A script is at most 1 MiB, its
// lines at most 4096 bytes without control bytes; one that holds no command is an error.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Result.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/ObjectQuery.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class GameObject;

class AutomationRunner {
public:
    /// Writes a PNG of the last presented frame (`shown`: as the window shows it); returns an error
    /// message or "".
    using ScreenshotHandler = std::function<std::string(const std::filesystem::path& file, bool shown)>;

    /// Reads and checks a whole script; an unknown command or malformed line is an error naming the line.
    static Result<AutomationRunner> load(const std::filesystem::path& file);
    static Result<AutomationRunner> parse(std::string_view text, std::string origin);

    void setScreenshotHandler(ScreenshotHandler handler) { m_screenshot = std::move(handler); }
    /// True when some command of the script takes a screenshot (and so needs real pixels).
    bool takesScreenshots() const;

    /// Once per frame, after Input::beginFrame and the platform's events, before World::step: checks
    /// expectations against the state the previous frames left and feeds this frame's input.
    /// At the end of the script (or at `quit`) it asks the application to quit with exitCode().
    void step();

    bool finished() const { return m_finished; }
    /// 0 while every expectation held, 1 after a failure.
    int exitCode() const { return m_failed ? 1 : 0; }
    /// The failure message, empty while nothing failed.
    const std::string& failure() const { return m_failure; }

    /// The object `name` means (see ObjectQuery): with "#K" the K-th active match, else the first active
    /// match, else (unless `activeOnly`) the first inactive one; nullptr for none or a malformed name.
    static GameObject* find(std::string_view name, bool activeOnly);

private:
    enum class Kind {
        Frames,
        Seconds,
        WaitFor,
        Click,
        Press,
        Release,
        Drag,
        Key,
        ExpectText,
        ExpectActive,
        ExpectInteractable,
        ExpectCount,
        ExpectApart,
        ExpectInside,
        ExpectNumber,
        ExpectPosition,
        ExpectVisible,
        Screenshot,
        Quit
    };
    struct Command {
        Kind kind;
        int line = 0;
        std::string source;
        std::string name;
        ObjectQuery query;
        /// The second object of expect-apart.
        std::string otherName;
        ObjectQuery other;
        std::string text;
        double number = 0.0;
        /// The upper bound of expect-number and expect-position (`number` is the lower).
        double upper = 0.0;
        /// expect-position: 0 x, 1 y, 2 z.
        int axis = 0;
        /// screenshot-shown: what the window shows rather than the frame drawn.
        bool shown = false;
        long long count = 0;
        glm::vec2 delta{0.0f};
        int steps = 10;
        bool flag = false;
        KeyCode key = KeyCode::None;
    };

    AutomationRunner() = default;
    /// Runs `cmd`; returns false when it failed (the run is over).
    bool run(const Command& cmd);
    bool fail(const Command& cmd, const std::string& expected, const std::string& found);
    /// What was found instead when `cmd`'s object is missing ("none", "only inactive ones", "only 2 active matches").
    static std::string describeMissing(const ObjectQuery& query);
    /// The on-screen rectangle of the active widget `query` names, with its canvas's scale; a failure
    /// of `cmd` when there is none.
    bool screenRect(const Command& cmd, const ObjectQuery& query, const std::string& name, Rect& rect, float& scale);
    bool pointerTarget(const Command& cmd, glm::vec2& centre, float& scale);
    bool expectInside(const Command& cmd);
    void finish();
    /// Uses this frame for a queued pointer action or a frame of waiting; false when there was none.
    bool spendFrame();
    /// For wait-for: true once its object is active; false while it is not, failing the run when its
    /// time is up.
    bool stillWaiting();

    std::string m_origin;
    std::vector<Command> m_commands;
    std::size_t m_next = 0;
    std::deque<std::function<void()>> m_frameActions;
    long long m_waitFrames = 0;
    double m_waitUntil = -1.0;
    /// The wait-for command waiting for its object, and until when.
    const Command* m_waitingFor = nullptr;
    double m_waitDeadline = 0.0;
    ScreenshotHandler m_screenshot;
    bool m_finished = false;
    bool m_failed = false;
    std::string m_failure;
};

} // namespace engine
