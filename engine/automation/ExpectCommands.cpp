/*
 * Implements the script commands that compare the state of the game with what a script line
 * expects. read() stores the object name and the expected values in the command. run() looks the
 * object up afresh, measures it, and returns either Done or a failure that pairs the expected
 * state with the one found. Since the query is kept and not the object, a check sees what exists
 * when it runs. Widgets are measured on the window through placeOf() and inView(), scene objects
 * through the main camera. The factories at the end hand the commands out as ScriptCommand
 * pointers.
 */
#include "engine/automation/detail/ExpectCommands.h"

#include <climits>
#include <vector>

#include "engine/automation/detail/WidgetOnScreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quoted.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// A check of one named object.
class Check : public ScriptCommand {
protected:
    // Moves the parsed name into m_target and tells whether there was one. The optional still
    // holds a value after its content is moved out, so has_value() stays right on the last line.
    // On false m_target keeps its default, so the line must be rejected.
    bool readTarget(ScriptLine& line)
    {
        auto t = line.target();
        if (t)
            m_target = std::move(*t);
        return t.has_value();
    }
    std::string quoted() const { return "\"" + m_target.name + "\""; }
    ScriptTarget m_target;
};

// Looks in a fixed order: the object's input field, its own label, then a label below it. The
// field comes first so that its value counts and not a label beside or under it. A button whose
// caption sits on a child can thus be checked by the button's name. `found` tells an empty text
// from no text: a label holding "" gives "" with `found` true.
std::string textOf(GameObject* o, bool& found)
{
    found = true;
    if (auto* field = o->GetComponent<InputField>())
        return field->text();
    if (auto* t = o->GetComponent<TextBase>())
        return t->text();
    if (auto* t = o->GetComponentInChildren<TextBase>())
        return t->text();
    found = false;
    return {};
}

// The rectangle of the active widget `target` names; a failure of the run when there is none.
std::optional<Rect> widgetRect(ScriptRun& run, const ScriptTarget& target)
{
    GameObject* o = target.query.find(true);
    if (!o) {
        // The failure is reported here, so a caller that gets nullopt returns Outcome::Failed
        // without calling run.fail() a second time.
        run.fail("an active object \"" + target.name + "\"", describeMissing(target.query));
        return std::nullopt;
    }
    auto place = placeOf(*o);
    if (!place) {
        run.fail("\"" + target.name + "\" to be a widget on a canvas", place.error());
        return std::nullopt;
    }
    return place->window;
}

// Every active control at or below `o`, in hierarchy order.
void collectControls(GameObject* o, std::vector<GameObject*>& out)
{
    // Whatever lies below an inactive object is inactive in the hierarchy too, so the walk can
    // stop here.
    if (!o->activeInHierarchy())
        return;
    if (o->GetComponent<Selectable>())
        out.push_back(o);
    for (int i = 0; i < o->childCount(); ++i)
        collectControls(o->child(i), out);
}

// Compares the whole text character by character, case and spaces included. A label showing "10.0"
// fails against "10" here, while ExpectNumber would compare the values and accept it.
class ExpectText final : public Check {
    bool read(ScriptLine& line) override
    {
        // The text is the rest of the line, as shown (spaces included).
        bool ok = readTarget(line);
        m_text = line.rest();
        return ok;
    }
    Outcome run(ScriptRun& run) override
    {
        GameObject* o = m_target.query.find(true);
        if (!o)
            return run.fail("text \"" + m_text + "\" on an active " + quoted(), describeMissing(m_target.query));
        // Having no text is kept apart from having the wrong text, because an empty m_text would
        // otherwise match an object that has no label at all.
        bool hasText = false;
        std::string actual = textOf(o, hasText);
        if (!hasText)
            return run.fail("text \"" + m_text + "\"", quoted() + " shows no text");
        if (actual != m_text)
            return run.fail("\"" + m_text + "\"", "\"" + actual + "\"");
        return Outcome::Done;
    }
    std::string m_text;
};

// Tests the state in the hierarchy, so an object that is switched on below an inactive parent
// counts as inactive.
class ExpectActive final : public Check {
    bool read(ScriptLine& line) override
    {
        readTarget(line);
        // The fallback only fills the member when no flag could be read; the verdict on the line
        // comes from failed() and end() below.
        m_active = line.flag().value_or(false);
        return !line.failed() && line.end();
    }
    Outcome run(ScriptRun& run) override
    {
        // find(false) prefers an active match and falls back to an inactive one. Expecting
        // "inactive" therefore means that no match is active: of two objects with the name, one
        // active, the active one is returned and the check fails. With "#K" active matches alone
        // are counted, so a K past the last gives nullptr.
        GameObject* o = m_target.query.find(false);
        // An object that is gone (a closed list, a destroyed panel, a row past the last) is not active either.
        if (!o)
            return m_active ? run.fail(quoted() + " active", describeMissing(m_target.query)) : Outcome::Done;
        if (o->activeInHierarchy() != m_active)
            return run.fail(m_active ? "active" : "inactive", o->activeInHierarchy() ? "active" : "inactive");
        return Outcome::Done;
    }
    bool m_active = false;
};

class ExpectInteractable final : public Check {
    bool read(ScriptLine& line) override
    {
        readTarget(line);
        m_interactable = line.flag().value_or(false);
        return !line.failed() && line.end();
    }
    Outcome run(ScriptRun& run) override
    {
        GameObject* o = m_target.query.find(true);
        // The control must sit on the named object itself. Naming a panel around a button fails as
        // "an object without a control" and does not test the button.
        auto* control = o ? o->GetComponent<Selectable>() : nullptr;
        if (!control)
            return run.fail("an active control " + quoted(),
                            o ? "an object without a control" : describeMissing(m_target.query));
        bool now = control->isInteractable();
        if (now != m_interactable)
            return run.fail(m_interactable ? "interactable" : "not interactable",
                            now ? "interactable" : "not interactable");
        return Outcome::Done;
    }
    bool m_interactable = false;
};

class ExpectCount final : public Check {
    bool read(ScriptLine& line) override
    {
        if (readTarget(line) && m_target.query.hasIndex())
            line.fail("expect-count counts every match: leave out \"#K\"");
        m_count = line.whole("a number of objects", "a whole number of 0 or more", 0, LLONG_MAX).value_or(0);
        return !line.failed() && line.end();
    }
    Outcome run(ScriptRun& run) override
    {
        // Counts active matches over the loaded scenes. A name that matches nothing gives 0, not a
        // failure of its own, so a count of 0 is how a script demands that none is left.
        std::size_t count = m_target.query.all(true).size();
        // size() is unsigned and m_count signed; the cast makes both sides the same signed type.
        if ((long long)count != m_count)
            return run.fail(std::to_string(m_count) + " active " + quoted(), std::to_string(count));
        return Outcome::Done;
    }
    long long m_count = 0;
};

class ExpectApart final : public Check {
    bool read(ScriptLine& line) override
    {
        readTarget(line);
        if (auto other = line.target("a second object name"))
            m_other = std::move(*other);
        return !line.failed() && line.end();
    }
    Outcome run(ScriptRun& run) override
    {
        auto a = widgetRect(run, m_target);
        // The second widget is looked up only when the first was found, so a run with both missing
        // reports one failure, and an empty `b` covers both cases below.
        auto b = a ? widgetRect(run, m_other) : std::nullopt;
        if (!b)
            return Outcome::Failed;
        // Both rectangles are in window coordinates, so widgets of different canvases can be
        // compared. For example, x 0 to 100 and x 90 to 200 on the same rows overlap by 10 pixels
        // in width.
        Rect overlap = Rect::intersect(*a, *b);
        if (!overlap.empty())
            return run.fail(quoted() + " and \"" + m_other.name + "\" apart on screen",
                            "an overlap of " + std::to_string(int(overlap.width)) + " x " +
                                std::to_string(int(overlap.height)) + " pixels");
        return Outcome::Done;
    }
    ScriptTarget m_other;
};

// A control scrolled out of its view is skipped; one partly scrolled out counts by the part in view.
class ExpectInside final : public Check {
    bool read(ScriptLine& line) override { return readTarget(line) && line.end(); }
    Outcome run(ScriptRun& run) override
    {
        auto rect = widgetRect(run, m_target);
        if (!rect)
            return Outcome::Failed;
        Rect window = Canvas::windowRect();
        std::string expected = quoted() + " and its controls inside the window " + describe(window);
        // The target is held to a stricter rule than its controls: its own rectangle must lie
        // inside the window, while a control is judged by what inView() leaves of it.
        if (!liesInside(*rect, window))
            return run.fail(expected, quoted() + " at " + describe(*rect));
        std::vector<GameObject*> controls;
        // widgetRect() has just found the same active object, so find(true) is not null here. The
        // target itself is in the list when it carries a Selectable.
        collectControls(m_target.query.find(true), controls);
        for (GameObject* control : controls) {
            auto* rt = dynamic_cast<RectTransform*>(control->transform());
            // Without a RectTransform there is no rectangle to measure, so the control is passed
            // over and does not fail the check.
            if (!rt)
                continue;
            Rect visible = inView(*rt, false).rect;
            if (!visible.empty() && !liesInside(visible, window))
                return run.fail(expected, "\"" + control->name() + "\" at " + describe(visible));
        }
        return Outcome::Done;
    }
};

// Every label below `o` that shows text: active, with text other than spaces and not transparent.
void collectShownLabels(GameObject* o, std::vector<TextBase*>& out)
{
    if (!o->activeInHierarchy())
        return;
    // `o` itself is included. The two alphas are multiplied, so either one at 0 hides the label.
    // Tags are stripped before the search, so a text of nothing but markup and spaces counts as
    // blank. The space is the one character ignored: a line break still counts as text.
    if (auto* label = o->GetComponent<TextBase>(); label && label->enabled() &&
                                                   label->color().a * label->tint().a > 0.0f &&
                                                   stripTags(label->text()).find_first_not_of(' ') != std::string::npos)
        out.push_back(label);
    for (int i = 0; i < o->childCount(); ++i)
        collectShownLabels(o->child(i), out);
}

class ExpectLegible final : public Check {
    bool read(ScriptLine& line) override
    {
        if (!readTarget(line))
            return false;
        auto px = line.word("PX");
        // The order matters: parseNumber() fills m_pixels, which the second test then reads.
        if (px && (!parseNumber(*px, m_pixels) || m_pixels <= 0.0))
            line.fail("expect-legible expects a size in pixels above 0, found " + inQuotes(*px));
        return !line.failed() && line.end();
    }
    Outcome run(ScriptRun& run) override
    {
        GameObject* o = m_target.query.find(true);
        if (!o)
            return run.fail("an active " + quoted(), describeMissing(m_target.query));
        std::vector<TextBase*> labels;
        collectShownLabels(o, labels);
        // Stops at the first label that is too small. An object with no shown label below it
        // passes, since this checks the size of text and not its presence.
        for (TextBase* label : labels) {
            auto* rt = dynamic_cast<RectTransform*>(label->transform());
            Canvas* canvas = label->gameObject()->GetComponentInParent<Canvas>();
            if (!rt || !canvas)
                continue;
            // The font size shown is known once the canvas has built its meshes.
            canvas->drawList();
            // A label clipped away altogether is not judged, and a height of 0 would end up as the
            // divisor below.
            if (inView(*rt).rect.empty() || rt->rect().height <= 0.0f)
                continue;
            // Window pixels per reference unit here, scaled parents included.
            const float perUnit = rt->worldRect().height / rt->rect().height;
            // For example, a rectangle 40 units high that covers 60 pixels gives 1.5 pixels per
            // unit, so a font shown at 10 units is 15 pixels high.
            const double shown = double(label->shownFontSize() * perUnit);
            // The 0.01 absorbs rounding in the float arithmetic above: with 12 pixels asked for,
            // 11.995 passes and 11.98 fails.
            if (shown < m_pixels - 0.01)
                return run.fail("the text below " + quoted() + " at least " + shortNumber(m_pixels) + " pixels high",
                                "\"" + label->text() + "\" (\"" + shortPath(*label->gameObject()) + "\") at " +
                                    shortNumber(shown));
        }
        return Outcome::Done;
    }
    double m_pixels = 0.0;
};

// A range check: MIN and MAX after the name (and the axis of expect-position).
class RangeCheck : public Check {
protected:
    // Reads both words before parsing either, so that the message can quote the pair. MIN equal to
    // MAX is allowed and asks for one exact value. It also demands the end of the line, so a
    // derived check must read its other words first.
    bool readRange(ScriptLine& line)
    {
        auto lo = line.word("MIN MAX");
        auto hi = line.word("MAX");
        if (lo && hi && (!parseNumber(*lo, m_min) || !parseNumber(*hi, m_max) || m_max < m_min))
            line.fail(line.command() + " expects numbers MIN MAX with MIN at most MAX, found " +
                      inQuotes(*lo + " " + *hi));
        return !line.failed() && line.end();
    }
    // Both ends belong to the range: 1 to 5 accepts 1 and 5.
    bool inRange(double v) const { return v >= m_min && v <= m_max; }
    std::string range() const { return shortNumber(m_min) + " to " + shortNumber(m_max); }
    double m_min = 0.0, m_max = 0.0;
};

class ExpectNumber final : public RangeCheck {
    bool read(ScriptLine& line) override { return readTarget(line) && readRange(line); }
    Outcome run(ScriptRun& run) override
    {
        GameObject* o = m_target.query.find(true);
        // The local name hides the method range() from here on, hence the this-> in its own
        // initialiser.
        std::string range = "a number from " + this->range();
        if (!o)
            return run.fail(range + " on an active " + quoted(), describeMissing(m_target.query));
        bool hasText = false;
        std::string actual = textOf(o, hasText);
        if (!hasText)
            return run.fail(range, quoted() + " shows no text");
        double value = 0.0;
        // A leading "+" (a gain) is read as the sign it is.
        std::string digits = !actual.empty() && actual.front() == '+' ? actual.substr(1) : actual;
        // The number is parsed without its plus, but the messages quote the text as shown: "+12"
        // is compared as 12 and reported as "+12".
        if (!parseNumber(digits, value))
            return run.fail(range, "\"" + actual + "\", not a number");
        if (!inRange(value))
            return run.fail(range, actual);
        return Outcome::Done;
    }
};

class ExpectPosition final : public RangeCheck {
    bool read(ScriptLine& line) override
    {
        if (!readTarget(line))
            return false;
        if (auto axis = line.word("an axis x, y or z")) {
            static constexpr std::string_view kAxes = "xyz";
            // The place of the letter in "xyz" is the index of the component, so "y" gives 1. A
            // word of another length, such as "xy", is refused before the search, which looks at
            // the first letter alone.
            std::size_t at = axis->size() == 1 ? kAxes.find((*axis)[0]) : std::string_view::npos;
            if (at == std::string_view::npos)
                line.fail("expect-position expects the axis x, y or z, found " + inQuotes(*axis));
            // A refused axis leaves -1 here, but the line has failed by then, so read() returns
            // false and the command must not be run.
            m_axis = int(at);
        }
        return !line.failed() && readRange(line);
    }
    Outcome run(ScriptRun& run) override
    {
        GameObject* o = m_target.query.find(true);
        // m_axis must be 0 to 2, as it indexes both this literal and the position below.
        const char axisName = "xyz"[m_axis];
        std::string range = std::string(1, axisName) + " from " + this->range();
        if (!o)
            return run.fail(range + " on an active " + quoted(), describeMissing(m_target.query));
        double value = o->transform()->position()[m_axis];
        if (!inRange(value))
            return run.fail(range, std::string(1, axisName) + " " + shortNumber(value));
        return Outcome::Done;
    }
    int m_axis = 0;
};

// A widget in canvas space, a scene object through the main camera.
class ExpectVisible final : public Check {
    bool read(ScriptLine& line) override { return readTarget(line) && line.end(); }
    Outcome run(ScriptRun& run) override
    {
        GameObject* o = m_target.query.find(true);
        if (!o)
            return run.fail("an active " + quoted() + " in view", describeMissing(m_target.query));
        // Both conditions are needed: a RectTransform with no canvas above it is treated as a
        // scene object and goes through the camera.
        if (dynamic_cast<RectTransform*>(o->transform()) && o->GetComponentInParent<Canvas>())
            return widgetVisible(run, *o);
        Camera* camera = Camera::main();
        if (!camera)
            return run.fail(quoted() + " in view", "no main camera");
        glm::vec2 screen = Canvas::screenSize();
        // The object's position is the single point tested, so an object fails when that point is
        // off the window even if part of its shape still shows.
        glm::vec3 at = camera->worldToScreenPoint(o->transform()->position(), screen);
        std::string where = "at " + shortNumber(at.x) + ", " + shortNumber(at.y);
        // The window's edges count as inside: at a width of 1920, x = 1920 passes. With z at 0 or
        // below, x and y say nothing useful about the window, so the check fails wherever they
        // land.
        if (at.z <= 0.0f || at.x < 0.0f || at.y < 0.0f || at.x > screen.x || at.y > screen.y)
            return run.fail(quoted() + " inside the window", where + (at.z <= 0.0f ? ", behind the camera" : ""));
        // Whichever visible widget lies at the point counts as cover here, while widgetVisible()
        // looks for an opaque one.
        if (GameObject* cover = visibleWidgetAt({at.x, at.y}))
            return run.fail(quoted() + " with no widget over it", where + ", under \"" + cover->name() + "\"");
        return Outcome::Done;
    }
    // run() calls this once it has found a RectTransform and a canvas above it.
    Outcome widgetVisible(ScriptRun& run, GameObject& o)
    {
        auto place = placeOf(o);
        InView view = inView(*place->rect);
        if (view.rect.empty())
            return run.fail(quoted() + " in view",
                            describeClipping(view) + "; its rectangle is " + describe(place->window));
        // Takes the centre of the part in view, not of the whole widget, whose centre may be
        // clipped away. A widget from x 0 to 100 with 0 to 40 in view is tested at x 20.
        glm::vec2 centre = view.rect.center();
        if (GameObject* cover = opaqueCoverOver(o, centre))
            return run.fail(quoted() + " with nothing opaque over it",
                            "under \"" + shortPath(*cover) + "\" at " + describe(centre));
        return Outcome::Done;
    }
};

} // namespace

// The command classes are in the unnamed namespace, so other source files can create them only
// through these factories.
std::unique_ptr<ScriptCommand> makeExpectText()
{
    return std::make_unique<ExpectText>();
}
std::unique_ptr<ScriptCommand> makeExpectActive()
{
    return std::make_unique<ExpectActive>();
}
std::unique_ptr<ScriptCommand> makeExpectInteractable()
{
    return std::make_unique<ExpectInteractable>();
}
std::unique_ptr<ScriptCommand> makeExpectCount()
{
    return std::make_unique<ExpectCount>();
}
std::unique_ptr<ScriptCommand> makeExpectApart()
{
    return std::make_unique<ExpectApart>();
}
std::unique_ptr<ScriptCommand> makeExpectInside()
{
    return std::make_unique<ExpectInside>();
}
std::unique_ptr<ScriptCommand> makeExpectLegible()
{
    return std::make_unique<ExpectLegible>();
}
std::unique_ptr<ScriptCommand> makeExpectNumber()
{
    return std::make_unique<ExpectNumber>();
}
std::unique_ptr<ScriptCommand> makeExpectPosition()
{
    return std::make_unique<ExpectPosition>();
}
std::unique_ptr<ScriptCommand> makeExpectVisible()
{
    return std::make_unique<ExpectVisible>();
}

} // namespace engine
