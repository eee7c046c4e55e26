#include "engine/automation/detail/PointerCommands.h"

#include <algorithm>
#include <cmath>

#include "engine/automation/detail/Actionability.h"
#include "engine/automation/detail/WidgetOnScreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quoted.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

namespace engine {
namespace {

constexpr long long kMaxDragSteps = 10000;
constexpr double kMaxWheelSteps = 1000.0;
// A list that needs more drags than this to show a row is not one a player would scroll through.
constexpr int kMaxScrolls = 20;
// How far a player's finger moves in a frame while scrolling a list to a row, in window pixels.
constexpr float kScrollPixelsPerFrame = 24.0f;
// Frames the finger rests before it lifts, so the list does not fling on.
constexpr int kRestFrames = 12;

void pressAt(ScriptRun& run, glm::vec2 p)
{
    run.feedFrame([p] {
        Input::onPointerMove(p.x, p.y);
        Input::onMouseButton(0, true);
    });
}

void moveTo(ScriptRun& run, glm::vec2 p)
{
    run.feedFrame([p] { Input::onPointerMove(p.x, p.y); });
}

void releaseButton(ScriptRun& run)
{
    run.feedFrame([] { Input::onMouseButton(0, false); });
}

// A finger that scrolls a list by `shift`: it travels the drag threshold first, then the distance,
// rests and lifts.
void scrollDrag(ScriptRun& run, glm::vec2 from, glm::vec2 shift)
{
    glm::vec2 begin = from + glm::normalize(shift) * dragThreshold();
    pressAt(run, from);
    moveTo(run, begin);
    int steps = std::max(1, int(std::ceil(glm::length(shift) / kScrollPixelsPerFrame)));
    for (int i = 1; i <= steps; ++i)
        moveTo(run, begin + shift * (float(i) / float(steps)));
    for (int i = 0; i < kRestFrames; ++i)
        run.feedFrame({});
    releaseButton(run);
}

// A command on a named widget that the hand must reach first: it scrolls the widget into view when a
// scroll view hides it, then acts at the point the checks chose.
class PointerCommand : public ScriptCommand {
public:
    bool read(ScriptLine& line) override
    {
        auto t = line.target();
        if (t)
            m_target = std::move(*t);
        return t && readMore(line) && line.end();
    }

    Outcome run(ScriptRun& run) final
    {
        GameObject* o = m_target.query.find(true);
        if (!o)
            return run.fail("an active \"" + m_target.name + "\"", describeMissing(m_target.query));
        Aim aim = aimAt(*o, kind());
        std::string expected = "\"" + m_target.name + "\" in reach of the pointer";
        if (aim.kind == Aim::Kind::Refused)
            return run.fail(expected, aim.refusal);
        if (aim.kind == Aim::Kind::Scroll) {
            glm::vec2 at = placeOf(*o)->window.center();
            if (m_scrolls > 0 && glm::length(at - m_lastPlace) < 0.5f)
                return run.fail(expected, "\"" + shortPath(*aim.view) + "\" did not move when dragged");
            if (++m_scrolls > kMaxScrolls)
                return run.fail(expected, "still out of view after " + std::to_string(kMaxScrolls) + " drags of \"" +
                                              shortPath(*aim.view) + "\"");
            m_lastPlace = at;
            scrollDrag(run, aim.point, aim.shift);
            return Outcome::Again;
        }
        act(run, aim);
        return Outcome::Done;
    }

protected:
    /// The event whose receiver the widget must be; nothing to only bring it into view.
    virtual std::optional<PointerEventKind> kind() const = 0;
    virtual bool readMore(ScriptLine&) { return true; }
    /// Queues the frames of the act, at `aim.point`.
    virtual void act(ScriptRun& run, const Aim& aim) = 0;

    ScriptTarget m_target;

private:
    int m_scrolls = 0;
    glm::vec2 m_lastPlace{0.0f};
};

class Click final : public PointerCommand {
    std::optional<PointerEventKind> kind() const override { return PointerEventKind::Click; }
    void act(ScriptRun& run, const Aim& aim) override
    {
        pressAt(run, aim.point);
        releaseButton(run);
    }
};

class Press final : public PointerCommand {
    std::optional<PointerEventKind> kind() const override { return PointerEventKind::Down; }
    void act(ScriptRun& run, const Aim& aim) override { pressAt(run, aim.point); }
};

// Only brings the widget into view.
class ScrollTo final : public PointerCommand {
    std::optional<PointerEventKind> kind() const override { return std::nullopt; }
    void act(ScriptRun&, const Aim&) override {}
};

class Drag final : public PointerCommand {
    std::optional<PointerEventKind> kind() const override { return PointerEventKind::Drag; }
    bool readMore(ScriptLine& line) override
    {
        auto dx = line.word("DX DY");
        auto dy = line.word("DY");
        double x = 0, y = 0;
        if (dx && dy && (!parseNumber(*dx, x) || !parseNumber(*dy, y)))
            line.fail("drag expects numbers DX DY, found " + inQuotes(*dx + " " + *dy));
        m_delta = {float(x), float(y)};
        if (auto steps = line.optionalWord()) {
            long long count = 0;
            if (!parseWhole(*steps, 1, kMaxDragSteps, count))
                line.fail("drag expects a whole number of steps from 1 to " + std::to_string(kMaxDragSteps) +
                          ", found " + inQuotes(*steps));
            m_steps = int(count);
        }
        return !line.failed();
    }
    void act(ScriptRun& run, const Aim& aim) override
    {
        glm::vec2 delta = m_delta * aim.scale;
        pressAt(run, aim.point);
        for (int i = 1; i <= m_steps; ++i)
            moveTo(run, aim.point + delta * (float(i) / float(m_steps)));
        releaseButton(run);
    }
    glm::vec2 m_delta{0.0f};
    int m_steps = 10;
};

// One notch of the wheel a frame, as a mouse's wheel turns; positive turns it away from the user.
class Wheel final : public PointerCommand {
    std::optional<PointerEventKind> kind() const override { return PointerEventKind::Scroll; }
    bool readMore(ScriptLine& line) override
    {
        auto steps = line.word("STEPS");
        double value = 0;
        if (steps && (!parseNumber(*steps, value) || value == 0.0 || std::abs(value) > kMaxWheelSteps))
            line.fail("wheel expects a number of steps from -" + shortNumber(kMaxWheelSteps) + " to " +
                      shortNumber(kMaxWheelSteps) + " other than 0, found " + inQuotes(*steps));
        m_steps = value;
        return !line.failed();
    }
    void act(ScriptRun& run, const Aim& aim) override
    {
        glm::vec2 at = aim.point;
        moveTo(run, at);
        for (double left = m_steps; left != 0.0;) {
            double notch = std::abs(left) >= 1.0 ? std::copysign(1.0, left) : left;
            left -= notch;
            run.feedFrame([notch] { Input::onScroll(0.0f, float(notch)); });
        }
    }
    double m_steps = 0;
};

class Release final : public ScriptCommand {
    bool read(ScriptLine& line) override { return line.end(); }
    Outcome run(ScriptRun& run) override
    {
        releaseButton(run);
        return Outcome::Done;
    }
};

class Key final : public ScriptCommand {
    bool read(ScriptLine& line) override
    {
        auto name = line.word("a key name");
        if (name) {
            auto key = keyCodeFromName(*name);
            if (!key || *key == KeyCode::None)
                line.fail("unknown key " + inQuotes(*name));
            else
                m_key = *key;
        }
        return !line.failed() && line.end();
    }
    Outcome run(ScriptRun& run) override
    {
        KeyCode key = m_key;
        run.feedFrame([key] { Input::onKey(key, true); });
        run.feedFrame([key] { Input::onKey(key, false); });
        return Outcome::Done;
    }
    KeyCode m_key = KeyCode::None;
};

} // namespace

std::unique_ptr<ScriptCommand> makeClick()
{
    return std::make_unique<Click>();
}
std::unique_ptr<ScriptCommand> makePress()
{
    return std::make_unique<Press>();
}
std::unique_ptr<ScriptCommand> makeRelease()
{
    return std::make_unique<Release>();
}
std::unique_ptr<ScriptCommand> makeDrag()
{
    return std::make_unique<Drag>();
}
std::unique_ptr<ScriptCommand> makeWheel()
{
    return std::make_unique<Wheel>();
}
std::unique_ptr<ScriptCommand> makeScrollTo()
{
    return std::make_unique<ScrollTo>();
}
std::unique_ptr<ScriptCommand> makeKey()
{
    return std::make_unique<Key>();
}

} // namespace engine
