// Sections: text helpers; widgets on screen; reading a script; finding objects and reporting;
// stepping frames; running a command.
#include "engine/ui/Automation.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Quoted.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Reads a text script into a list of commands and plays them against the running application,
// sending it pointer and key events and checking its objects and widgets. parse() refuses the
// whole script at the first bad line, so run() can use a command's fields without checking them
// again. Each call of step() first spends a queued input action or a waiting frame, then runs
// commands until one needs time to pass. What is still queued or awaited stays in the runner
// between calls. A failed check, a quit command and the end of the script all lead to finish(),
// which asks the application to quit.
constexpr std::string_view kCommands =
    "frames, seconds, wait-for, click, press, release, drag, key, expect-text, expect-active, expect-interactable, "
    "expect-apart, expect-inside, expect-count, expect-number, expect-position, expect-visible, screenshot, "
    "screenshot-shown, quit";
// A script is a short text a person writes; anything far larger is not one (a wrong file, /dev/zero).
constexpr std::size_t kMaxScriptBytes = 1 << 20;
// Measured on the raw line, before trimming, so blanks and a trailing carriage return count too.
constexpr std::size_t kMaxLineBytes = 4096;
// A drag queues one action per step, so this also bounds the length of the action queue. It keeps
// the later cast of the step count to int in range as well.
constexpr long long kMaxDragSteps = 10000;
// Failure messages quote what was expected and found; a label may hold any amount of text.
constexpr std::size_t kMaxShownBytes = 300;

// --- text helpers --------------------------------------------------------------------------------

std::string trim(std::string_view s)
{
    std::size_t a = s.find_first_not_of(" \t\r");
    // Without this test a blank string would reach substr with npos as its start, which throws.
    // Once one non-blank character is known to exist, the search from the end must succeed too.
    if (a == std::string_view::npos)
        return {};
    std::size_t b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

// Takes the next word (or "quoted words") off the front of `rest`; false when there is none.
bool nextToken(std::string& rest, std::string& token, std::string& error)
{
    rest = trim(rest);
    if (rest.empty())
        return false;
    // Quotes group words only at the start of a token, and there is no escape for a quote inside
    // them. For `"Play Button" 3` the token is Play Button and ` 3` stays in `rest`. An empty pair
    // of quotes is a valid empty token and returns true.
    if (rest.front() == '"') {
        std::size_t close = rest.find('"', 1);
        if (close == std::string::npos) {
            // A false return with `error` set means malformed input, while false with `error`
            // untouched means the line has run out. Callers need the difference to choose their
            // message.
            error = "a quote is not closed";
            return false;
        }
        token = rest.substr(1, close - 1);
        rest = rest.substr(close + 1);
        return true;
    }
    std::size_t end = rest.find_first_of(" \t");
    token = rest.substr(0, end);
    rest = end == std::string::npos ? std::string() : rest.substr(end);
    return true;
}

// A finite decimal number and nothing else ("nan", "inf" and "1e999" are not).
bool parseNumber(const std::string& s, double& out)
{
    auto [end, ec] = numberFromChars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc{} && end == s.data() + s.size() && std::isfinite(out);
}

// A whole number from 0 to `max` written in decimal digits.
bool parseWhole(const std::string& s, long long max, long long& out)
{
    // A number too large for long long comes back with an error code and is refused like any other
    // bad text. A minus sign does parse, which is why the lower bound is tested separately.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc{} && end == s.data() + s.size() && out >= 0 && out <= max;
}

// Where the first byte that no script line may hold sits (a NUL, an escape), or npos.
std::size_t firstControlByte(std::string_view line)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes.
        // The cast keeps UTF-8 names and labels legal.
        auto byte = static_cast<unsigned char>(line[i]);
        if ((byte < 0x20 && byte != '\t' && byte != '\r') || byte == 0x7F)
            return i;
    }
    return std::string_view::npos;
}

// A coordinate or bound for a message: up to three decimals, no trailing zeros.
std::string shortNumber(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string s = text;
    // "%.3f" writes a decimal point, so stripping zeros stops there and 100 becomes "100." and
    // then "100", not "1". Likewise 2.5 goes from "2.500" to "2.5".
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.')
        s.pop_back();
    // A tiny negative such as -0.0001 prints as "-0.000" and is stripped down to "-0", which would
    // only puzzle the reader of a message.
    return s == "-0" ? "0" : s;
}

// Accepts just the two lowercase words and leaves `out` alone on anything else.
bool parseBool(const std::string& s, bool& out)
{
    if (s == "true" || s == "false") {
        out = s == "true";
        return true;
    }
    return false;
}

// --- widgets on screen ---------------------------------------------------------------------------

// "(x0, y0)-(x1, y1)" in whole window pixels, for failure messages.
std::string describe(const Rect& r)
{
    auto at = [](glm::vec2 p) {
        return "(" + std::to_string(std::lround(p.x)) + ", " + std::to_string(std::lround(p.y)) + ")";
    };
    return at(r.min()) + "-" + at(r.max());
}

// Within `outer`, allowing the half pixel that rounding of fractional layouts leaves.
bool liesInside(const Rect& inner, const Rect& outer)
{
    constexpr float kSlack = 0.5f;
    glm::vec2 lo = inner.min() - outer.min(), hi = outer.max() - inner.max();
    // The four differences are the margins on each side, negative where `inner` sticks out. A left
    // edge at -0.4 against a window starting at 0 passes, and one at -0.6 does not.
    return lo.x >= -kSlack && lo.y >= -kSlack && hi.x >= -kSlack && hi.y >= -kSlack;
}

// The part of `rt` that the masks above it leave in view (empty when it is scrolled out entirely).
Rect visiblePart(RectTransform& rt)
{
    Rect visible = rt.worldRect();
    // The walk starts at the parent, so a mask on the widget itself does not clip it. Nested masks
    // each cut the result further, and parents without a RectTransform or an enabled mask are
    // passed over.
    for (Transform* t = rt.parent(); t; t = t->parent()) {
        auto* mask = t->gameObject()->GetComponent<RectMask>();
        if (auto* masked = dynamic_cast<RectTransform*>(t); masked && mask && mask->enabled())
            visible = Rect::intersect(visible, masked->worldRect());
    }
    return visible;
}

// Every active control at or below `o`, in hierarchy order.
void collectControls(GameObject* o, std::vector<GameObject*>& out)
{
    // An inactive object hides its whole subtree, so the walk need not go below it.
    if (!o->activeInHierarchy())
        return;
    if (o->GetComponent<Selectable>())
        out.push_back(o);
    for (int i = 0; i < o->childCount(); ++i)
        collectControls(o->child(i), out);
}

// The order of the lookups decides the answer: an input field reports its own text before any text
// component on it or below it is considered. `found` tells a widget showing empty text from one
// with no text at all, since both return an empty string.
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

// The first active widget that draws something (not fully transparent) over `point`, or nullptr.
// Invisible touch areas (a joystick's) do not hide what is behind them.
GameObject* visibleWidgetAt(glm::vec2 point)
{
    // A lambda can't name itself, so it receives itself as `self` in order to recurse. The walk
    // goes parent first, then children in order, and stops at the first hit, which need not be the
    // topmost widget. That is enough to tell whether anything covers the point.
    auto walk = [&](auto& self, GameObject* o) -> GameObject* {
        if (!o->activeInHierarchy())
            return nullptr;
        for (Graphic* g : o->GetComponents<Graphic>()) {
            auto* rt = g->rectTransform();
            // Colour and tint alpha multiply, so a graphic of alpha 0.5 under a tint of 0.01 has
            // 0.005 and counts as invisible. Its children are still searched.
            if (g->enabled() && rt && g->color().a * g->tint().a > 0.01f && rt->worldRect().contains(point))
                return o;
        }
        for (int i = 0; i < o->childCount(); ++i)
            if (GameObject* hit = self(self, o->child(i)))
                return hit;
        return nullptr;
    };
    for (Canvas* canvas : Canvas::drawOrder()) {
        // The rectangles read in the walk come from layout, so it has to be brought up to date
        // first.
        canvas->ensureLayout();
        if (GameObject* hit = walk(walk, canvas->gameObject()))
            return hit;
    }
    return nullptr;
}

} // namespace

// --- reading a script ----------------------------------------------------------------------------

Result<AutomationRunner> AutomationRunner::load(const std::filesystem::path& file)
{
    std::string name = inQuotes(file.string());
    std::error_code ec;
    // The overload with an error code doesn't throw. If the path can't be examined the answer is
    // false, and opening the file below reports the problem.
    if (std::filesystem::is_directory(file, ec))
        return Error{"the automation script " + name + " is a folder, not a file"};
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Error{"cannot read the automation script " + name};
    // Asking for one byte more than the limit is enough to tell that a file is too large without
    // reading the rest of it. An endless device therefore ends here as well.
    std::string text(kMaxScriptBytes + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    // A file shorter than the buffer sets the end and fail bits, which is the normal case. Only
    // the bad bit means that reading itself broke, and gcount() then gives the real length.
    if (in.bad())
        return Error{"cannot read the automation script " + name};
    text.resize(std::size_t(in.gcount()));
    if (text.size() > kMaxScriptBytes)
        return Error{"the automation script " + name + " is larger than " + std::to_string(kMaxScriptBytes >> 20) +
                     " MiB; it is not a script"};
    return parse(text, file.string());
}

// Each line becomes one Command, and the first error ends parsing with origin, line number and the
// line itself. Blank lines and comments produce no command but are counted, so the numbers match a
// text editor.
Result<AutomationRunner> AutomationRunner::parse(std::string_view text, std::string origin)
{
    AutomationRunner runner;
    runner.m_origin = shortened(origin);
    std::istringstream lines{std::string(text)};
    std::string raw;
    int lineNo = 0;
    while (std::getline(lines, raw)) {
        ++lineNo;
        std::string where = runner.m_origin + ":" + std::to_string(lineNo) + ": ";
        if (raw.size() > kMaxLineBytes)
            return Error{where + "the line is " + std::to_string(raw.size()) + " bytes long; a line holds at most " +
                         std::to_string(kMaxLineBytes)};
        // Done on the raw line before any word is read, and the position reported counts from 1.
        // Carriage returns get through because getline leaves them on lines ending in CR LF;
        // trim() then drops them.
        if (std::size_t at = firstControlByte(raw); at != std::string::npos)
            return Error{where + "the line holds the control byte " + inQuotes(raw.substr(at, 1)) + " at byte " +
                         std::to_string(at + 1) + ": " + shortened(raw)};
        std::string line = trim(raw);
        if (line.empty() || line.front() == '#')
            continue;
        std::string rest = line, word, error;
        nextToken(rest, word, error);
        Command cmd{};
        cmd.line = lineNo;
        cmd.source = line;
        // The three helpers below share `rest`, `word`, `error` and `cmd` by reference, and each
        // takes its part off the front of `rest`. They are chained with && in the order the
        // arguments are written, so the first one to fail leaves its message and the others don't
        // run.
        auto need = [&](const char* what, std::string& out) {
            if (nextToken(rest, out, error))
                return true;
            if (error.empty())
                error = word + " needs " + what;
            return false;
        };
        auto needName = [&]() {
            if (!need("an object name", cmd.name))
                return false;
            // The name is parsed into a query here, so a malformed one is reported with its script
            // line before anything runs. cmd.name keeps the text as written for messages.
            auto query = ObjectQuery::parse(cmd.name);
            if (!query) {
                error = query.error();
                return false;
            }
            cmd.query = std::move(query.value());
            return true;
        };
        auto noMore = [&]() {
            if (!trim(rest).empty()) {
                error = "unexpected " + inQuotes(trim(rest)) + " after " + word;
                return false;
            }
            return true;
        };
        std::string a, b;
        bool ok = true;
        if (word == "frames" || word == "seconds") {
            cmd.kind = word == "frames" ? Kind::Frames : Kind::Seconds;
            ok = need(word == "frames" ? "a number of frames" : "a number of seconds", a) && noMore();
            // This is evaluated even when the argument was missing, in which case `a` is empty and
            // not valid. The test of `ok` below keeps the more exact "needs" message from being
            // replaced.
            bool valid = cmd.kind == Kind::Frames ? parseWhole(a, LLONG_MAX, cmd.count)
                                                  : parseNumber(a, cmd.number) && cmd.number >= 0;
            if (ok && !valid) {
                error = word + " expects " + (cmd.kind == Kind::Frames ? "a whole number" : "a number") +
                        " of 0 or more, found " + inQuotes(a);
                ok = false;
            }
        } else if (word == "wait-for") {
            cmd.kind = Kind::WaitFor;
            ok = needName() && need("a number of seconds", a) && noMore();
            if (ok && !(parseNumber(a, cmd.number) && cmd.number >= 0)) {
                error = "wait-for expects a number of seconds of 0 or more, found " + inQuotes(a);
                ok = false;
            }
        } else if (word == "click" || word == "press") {
            cmd.kind = word == "click" ? Kind::Click : Kind::Press;
            ok = needName() && noMore();
        } else if (word == "release" || word == "quit") {
            cmd.kind = word == "release" ? Kind::Release : Kind::Quit;
            ok = noMore();
        } else if (word == "drag") {
            cmd.kind = Kind::Drag;
            double dx = 0, dy = 0;
            long long steps = 10;
            // The first argument asks for "DX DY" and the second for "DY", so the message names
            // just what is still missing after the object.
            ok = needName() && need("DX DY", a) && need("DY", b);
            if (ok && (!parseNumber(a, dx) || !parseNumber(b, dy))) {
                error = "drag expects numbers DX DY, found " + inQuotes(a + " " + b);
                ok = false;
            }
            std::string s;
            // The step count is optional: with nothing left on the line nextToken returns false,
            // sets no error and the default of 10 stands. An unclosed quote also returns false but
            // sets `error`, hence the extra test further down. At least 1 is required because
            // run() divides by the count.
            if (ok && nextToken(rest, s, error)) {
                if (!parseWhole(s, kMaxDragSteps, steps) || steps < 1) {
                    error = "drag expects a whole number of steps from 1 to " + std::to_string(kMaxDragSteps) +
                            ", found " + inQuotes(s);
                    ok = false;
                }
            }
            ok = ok && error.empty() && noMore();
            cmd.delta = {float(dx), float(dy)};
            cmd.steps = int(steps);
        } else if (word == "key") {
            cmd.kind = Kind::Key;
            ok = need("a key name", a) && noMore();
            if (ok) {
                auto key = keyCodeFromName(a);
                if (!key || *key == KeyCode::None) {
                    error = "unknown key " + inQuotes(a);
                    ok = false;
                } else {
                    cmd.key = *key;
                }
            }
        } else if (word == "expect-text") {
            cmd.kind = Kind::ExpectText;
            ok = needName();
            // The expected text is the rest of the line rather than one token, so inner spaces and
            // quotes count. One surrounding pair of quotes is removed, which lets a script ask for
            // leading or trailing blanks. With nothing after the name the expected text is empty.
            std::string t = trim(rest);
            if (t.size() >= 2 && t.front() == '"' && t.back() == '"')
                t = t.substr(1, t.size() - 2);
            cmd.text = t;
        } else if (word == "expect-active" || word == "expect-interactable") {
            cmd.kind = word == "expect-active" ? Kind::ExpectActive : Kind::ExpectInteractable;
            ok = needName() && need("true or false", a) && noMore();
            if (ok && !parseBool(a, cmd.flag)) {
                error = word + " expects true or false, found " + inQuotes(a);
                ok = false;
            }
        } else if (word == "expect-count") {
            cmd.kind = Kind::ExpectCount;
            ok = needName() && need("a number of objects", a) && noMore();
            // An index picks a single match, which contradicts a count of all of them. A count of
            // 0 is valid and checks that no active object matches.
            if (ok && cmd.query.hasIndex()) {
                error = "expect-count counts every match: leave out \"#K\"";
                ok = false;
            }
            if (ok && !parseWhole(a, LLONG_MAX, cmd.count)) {
                error = "expect-count expects a whole number of 0 or more, found " + inQuotes(a);
                ok = false;
            }
        } else if (word == "expect-apart") {
            cmd.kind = Kind::ExpectApart;
            ok = needName() && need("a second object name", cmd.otherName) && noMore();
            if (ok) {
                auto other = ObjectQuery::parse(cmd.otherName);
                if (other) {
                    cmd.other = std::move(other.value());
                } else {
                    error = other.error();
                    ok = false;
                }
            }
        } else if (word == "expect-inside") {
            cmd.kind = Kind::ExpectInside;
            ok = needName() && noMore();
        } else if (word == "expect-visible") {
            cmd.kind = Kind::ExpectVisible;
            ok = needName() && noMore();
        } else if (word == "expect-number" || word == "expect-position") {
            bool position = word == "expect-position";
            cmd.kind = position ? Kind::ExpectPosition : Kind::ExpectNumber;
            std::string axis;
            ok = needName() && (!position || need("an axis x, y or z", axis)) && need("MIN MAX", a) && need("MAX", b) &&
                 noMore();
            if (ok && position) {
                static constexpr std::string_view kAxes = "xyz";
                // The position in "xyz" is the component index that run() uses, so y gives 1. For
                // a bad axis `ok` is already false, and the command is dropped before its index is
                // used.
                std::size_t at = axis.size() == 1 ? kAxes.find(axis[0]) : std::string_view::npos;
                if (at == std::string_view::npos) {
                    error = "expect-position expects the axis x, y or z, found " + inQuotes(axis);
                    ok = false;
                }
                cmd.axis = int(at);
            }
            // Equal bounds are allowed and ask for one exact value.
            if (ok && (!parseNumber(a, cmd.number) || !parseNumber(b, cmd.upper) || cmd.upper < cmd.number)) {
                error = word + " expects numbers MIN MAX with MIN at most MAX, found " + inQuotes(a + " " + b);
                ok = false;
            }
        } else if (word == "screenshot" || word == "screenshot-shown") {
            cmd.kind = Kind::Screenshot;
            cmd.shown = word == "screenshot-shown";
            ok = need("a file name", cmd.text) && noMore();
        } else {
            // The list in kCommands is kept by hand. A word added to this chain has to be added
            // there too, or this message won't mention it.
            error = "unknown command " + inQuotes(word) + " (known: " + std::string(kCommands) + ")";
            ok = false;
        }
        // `error` is tested beside `ok` so that a message left by any helper refuses the line even
        // if no branch cleared `ok`.
        if (!ok || !error.empty())
            return Error{where + (error.empty() ? "malformed line" : error) + ": " + shortened(line)};
        runner.m_commands.push_back(std::move(cmd));
    }
    // A script without commands would otherwise end at once and look like a passed run.
    if (runner.m_commands.empty())
        return Error{runner.m_origin +
                     ": the script runs nothing (it holds no command, only blank lines and comments)"};
    return runner;
}

// --- finding objects and reporting ---------------------------------------------------------------

GameObject* AutomationRunner::find(std::string_view name, bool activeOnly)
{
    // A name that doesn't parse gives nullptr, just like one that matches nothing.
    auto query = ObjectQuery::parse(name);
    return query ? query->find(activeOnly) : nullptr;
}

// For a query with an index the useful fact is how many active matches there are, for instance
// "only 3 active matches" when a later one was asked for. Without an index it tells an object that
// exists but is inactive from one that doesn't exist.
std::string AutomationRunner::describeMissing(const ObjectQuery& query)
{
    if (query.hasIndex()) {
        std::size_t active = query.all(true).size();
        return active == 1 ? "only 1 active match" : "only " + std::to_string(active) + " active matches";
    }
    return query.find(false) ? "only inactive ones" : "none";
}

// Returns false in every case, so a check can end with `return fail(...)`. m_failed is set before
// finish(), because finish() asks exitCode() for the value it passes on.
bool AutomationRunner::fail(const Command& cmd, const std::string& expected, const std::string& found)
{
    m_failed = true;
    m_failure = m_origin + ":" + std::to_string(cmd.line) + ": " + shortened(cmd.source, kMaxShownBytes) +
                "\n  expected: " + shortened(expected, kMaxShownBytes) +
                "\n  found:    " + shortened(found, kMaxShownBytes);
    Log::error("automation failed at ", m_failure);
    finish();
    return false;
}

// Queued input is dropped, so a failure in the middle of a script leaves no later press or release
// to be sent. Once m_finished is set, step() does nothing more.
void AutomationRunner::finish()
{
    m_finished = true;
    m_frameActions.clear();
    Application::Quit(exitCode());
}

// On success `rect` holds the widget's full rectangle, not cut by masks, and `scale` its canvas's
// scale factor. On failure the run has already been ended through fail() and neither output may be
// used. Layout is refreshed before the rectangle is read, so changes made earlier in the same
// frame are included.
bool AutomationRunner::screenRect(const Command& cmd, const ObjectQuery& query, const std::string& name, Rect& rect,
                                  float& scale)
{
    GameObject* o = query.find(true);
    if (!o)
        return fail(cmd, "an active object \"" + name + "\"", describeMissing(query));
    auto* rt = dynamic_cast<RectTransform*>(o->transform());
    if (!rt)
        return fail(cmd, "\"" + name + "\" to be a widget (with a RectTransform)", "a plain object");
    Canvas* canvas = o->GetComponentInParent<Canvas>();
    if (!canvas)
        return fail(cmd, "\"" + name + "\" on a canvas", "no canvas above it");
    canvas->ensureLayout();
    rect = rt->worldRect();
    scale = canvas->scaleFactor();
    return true;
}

// The target is the middle of the whole rectangle, even if a mask or another widget hides that
// point.
bool AutomationRunner::pointerTarget(const Command& cmd, glm::vec2& centre, float& scale)
{
    Rect rect;
    if (!screenRect(cmd, cmd.query, cmd.name, rect, scale))
        return false;
    centre = rect.center();
    return true;
}

// The named widget must fit the window as a whole, while controls at or below it are judged by the
// part their masks leave in view. A list row scrolled out entirely has an empty part and is
// skipped, so long scrolling lists can pass.
bool AutomationRunner::expectInside(const Command& cmd)
{
    Rect rect;
    float scale;
    if (!screenRect(cmd, cmd.query, cmd.name, rect, scale))
        return false;
    Rect window = Canvas::windowRect();
    std::string expected = "\"" + cmd.name + "\" and its controls inside the window " + describe(window);
    if (!liesInside(rect, window))
        return fail(cmd, expected, "\"" + cmd.name + "\" at " + describe(rect));
    std::vector<GameObject*> controls;
    collectControls(cmd.query.find(true), controls);
    for (GameObject* control : controls) {
        auto* rt = dynamic_cast<RectTransform*>(control->transform());
        if (!rt)
            continue;
        Rect visible = visiblePart(*rt);
        if (!visible.empty() && !liesInside(visible, window))
            return fail(cmd, expected, "\"" + control->name() + "\" at " + describe(visible));
    }
    return true;
}

// --- stepping frames -----------------------------------------------------------------------------

bool AutomationRunner::spendFrame()
{
    if (!m_frameActions.empty()) {
        // The action is moved off the queue before it is called, so nothing that happens to the
        // queue meanwhile can destroy it while it runs.
        auto action = std::move(m_frameActions.front());
        m_frameActions.pop_front();
        action();
        return true;
    }
    if (m_waitFrames > 0) {
        --m_waitFrames;
        return true;
    }
    return false;
}

// With `click` followed by a check, one call sends the press, the next sends the release and the
// third runs the check. The application thus gets a frame to react to each event. `frames 2` works
// alike: two calls are used up and the following command runs in the third.
void AutomationRunner::step()
{
    if (m_finished || spendFrame())
        return;
    if (m_waitUntil >= 0.0) {
        // The small tolerance keeps rounding in the summed frame times from costing an extra
        // frame: a wait until 2.5 is over at 2.4999995. A negative m_waitUntil means that no time
        // is awaited.
        if (Time::time() + 1e-6 < m_waitUntil)
            return;
        m_waitUntil = -1.0;
    }
    if (m_waitingFor && !stillWaiting())
        return;
    // Run commands until one needs frames to pass.
    while (m_next < m_commands.size() && m_frameActions.empty() && m_waitFrames == 0 && m_waitUntil < 0.0 &&
           !m_waitingFor) {
        // m_next advances before the command runs. A false result means fail() has already ended
        // the run, and a quit returns true but sets m_finished, so both are tested.
        if (!run(m_commands[m_next++]))
            return;
        if (m_finished)
            return;
    }
    // The command that stopped the loop gets its first action or waiting frame in this same call.
    // Without this every click would begin one frame late.
    if (spendFrame())
        return;
    // Finishes only when nothing is pending, so input and waits from the last command are still
    // played out.
    if (m_next >= m_commands.size() && m_waitUntil < 0.0 && !m_waitingFor)
        finish();
}

// Returns true once the object has appeared and commands may go on; false means either keep
// waiting or that the deadline has failed the run. The object is looked for before the clock is
// read, so one that appears right at the deadline still counts.
bool AutomationRunner::stillWaiting()
{
    const Command& cmd = *m_waitingFor;
    if (cmd.query.find(true)) {
        m_waitingFor = nullptr;
        return true;
    }
    if (Time::time() + 1e-6 >= m_waitDeadline) {
        m_waitingFor = nullptr;
        fail(cmd, "an active \"" + cmd.name + "\" within " + shortNumber(cmd.number) + " seconds",
             describeMissing(cmd.query));
    }
    return false;
}

// --- running a command ---------------------------------------------------------------------------

bool AutomationRunner::run(const Command& cmd)
{
    switch (cmd.kind) {
    case Kind::Frames:
        m_waitFrames = cmd.count;
        return true;
    case Kind::Seconds:
        // Even `seconds 0` ends the current call of step(), since any value from 0 up counts as a
        // pending wait. The next command runs in the following call.
        m_waitUntil = Time::time() + cmd.number;
        return true;
    case Kind::WaitFor:
        if (!cmd.query.find(true)) {
            // This points into m_commands, so that list must not grow or shrink while a wait is
            // on. An object that is already active costs no frame at all.
            m_waitingFor = &cmd;
            m_waitDeadline = Time::time() + cmd.number;
        }
        return true;
    case Kind::Click:
    case Kind::Press: {
        glm::vec2 at;
        float scale;
        if (!pointerTarget(cmd, at, scale))
            return false;
        // The position is captured by value when the command runs. If the widget moves afterwards,
        // the queued events still go to where it was.
        m_frameActions.push_back([at] {
            Input::onPointerMove(at.x, at.y);
            Input::onMouseButton(0, true);
        });
        if (cmd.kind == Kind::Click)
            m_frameActions.push_back([] { Input::onMouseButton(0, false); });
        return true;
    }
    case Kind::Release:
        m_frameActions.push_back([] { Input::onMouseButton(0, false); });
        return true;
    case Kind::Drag: {
        glm::vec2 at;
        float scale;
        if (!pointerTarget(cmd, at, scale))
            return false;
        // The script gives the distance in canvas units and the pointer moves in pixels. At a
        // scale of 2, a drag of 100 over 10 steps moves 20 pixels a frame.
        glm::vec2 delta = cmd.delta * scale;
        m_frameActions.push_back([at] {
            Input::onPointerMove(at.x, at.y);
            Input::onMouseButton(0, true);
        });
        for (int i = 1; i <= cmd.steps; ++i) {
            // Every point is worked out from the start rather than from the previous one, so
            // rounding doesn't add up. In the last step the fraction is exactly 1 and the pointer
            // reaches the full distance before the release.
            glm::vec2 p = at + delta * (float(i) / float(cmd.steps));
            m_frameActions.push_back([p] { Input::onPointerMove(p.x, p.y); });
        }
        m_frameActions.push_back([] { Input::onMouseButton(0, false); });
        return true;
    }
    case Kind::Key: {
        KeyCode key = cmd.key;
        m_frameActions.push_back([key] { Input::onKey(key, true); });
        m_frameActions.push_back([key] { Input::onKey(key, false); });
        return true;
    }
    case Kind::ExpectText: {
        GameObject* o = cmd.query.find(true);
        if (!o)
            return fail(cmd, "text \"" + cmd.text + "\" on an active \"" + cmd.name + "\"", describeMissing(cmd.query));
        bool hasText = false;
        std::string actual = textOf(o, hasText);
        if (!hasText)
            return fail(cmd, "text \"" + cmd.text + "\"", "\"" + cmd.name + "\" shows no text");
        if (actual != cmd.text)
            return fail(cmd, "\"" + cmd.text + "\"", "\"" + actual + "\"");
        return true;
    }
    case Kind::ExpectActive: {
        // Inactive objects are included in the search, since being inactive may be the very state
        // expected.
        GameObject* o = cmd.query.find(false);
        // An object that is gone (a closed list, a destroyed panel, a row past the last) is not active either.
        if (!o)
            return cmd.flag ? fail(cmd, "\"" + cmd.name + "\" active", describeMissing(cmd.query)) : true;
        if (o->activeInHierarchy() != cmd.flag)
            return fail(cmd, cmd.flag ? "active" : "inactive", o->activeInHierarchy() ? "active" : "inactive");
        return true;
    }
    case Kind::ExpectInteractable: {
        GameObject* o = cmd.query.find(true);
        auto* control = o ? o->GetComponent<Selectable>() : nullptr;
        if (!control)
            return fail(cmd, "an active control \"" + cmd.name + "\"",
                        o ? "an object without a control" : describeMissing(cmd.query));
        bool now = control->isInteractable();
        if (now != cmd.flag)
            return fail(cmd, cmd.flag ? "interactable" : "not interactable", now ? "interactable" : "not interactable");
        return true;
    }
    case Kind::ExpectCount: {
        std::size_t count = cmd.query.all(true).size();
        if ((long long)count != cmd.count)
            return fail(cmd, std::to_string(cmd.count) + " active \"" + cmd.name + "\"", std::to_string(count));
        return true;
    }
    case Kind::ExpectApart: {
        Rect a, b;
        float scale;
        // The scale is of no use here; screenRect() just needs somewhere to put it. The full
        // rectangles are compared, without regard to masks.
        if (!screenRect(cmd, cmd.query, cmd.name, a, scale) || !screenRect(cmd, cmd.other, cmd.otherName, b, scale))
            return false;
        Rect overlap = Rect::intersect(a, b);
        if (!overlap.empty())
            return fail(cmd, "\"" + cmd.name + "\" and \"" + cmd.otherName + "\" apart on screen",
                        "an overlap of " + std::to_string(int(overlap.width)) + " x " +
                            std::to_string(int(overlap.height)) + " pixels");
        return true;
    }
    case Kind::ExpectInside:
        return expectInside(cmd);
    case Kind::ExpectNumber: {
        GameObject* o = cmd.query.find(true);
        std::string range = "a number from " + shortNumber(cmd.number) + " to " + shortNumber(cmd.upper);
        if (!o)
            return fail(cmd, range + " on an active \"" + cmd.name + "\"", describeMissing(cmd.query));
        bool hasText = false;
        std::string actual = textOf(o, hasText);
        if (!hasText)
            return fail(cmd, range, "\"" + cmd.name + "\" shows no text");
        double value = 0.0;
        // A leading "+" (a gain) is read as the sign it is.
        std::string digits = !actual.empty() && actual.front() == '+' ? actual.substr(1) : actual;
        if (!parseNumber(digits, value))
            return fail(cmd, range, "\"" + actual + "\", not a number");
        if (value < cmd.number || value > cmd.upper)
            return fail(cmd, range, actual);
        return true;
    }
    case Kind::ExpectPosition: {
        GameObject* o = cmd.query.find(true);
        const char axisName = "xyz"[cmd.axis];
        std::string range =
            std::string(1, axisName) + " from " + shortNumber(cmd.number) + " to " + shortNumber(cmd.upper);
        if (!o)
            return fail(cmd, range + " on an active \"" + cmd.name + "\"", describeMissing(cmd.query));
        double value = o->transform()->position()[cmd.axis];
        // Both bounds are inclusive and the value is compared unrounded; shortNumber() shapes only
        // the message.
        if (value < cmd.number || value > cmd.upper)
            return fail(cmd, range, std::string(1, axisName) + " " + shortNumber(value));
        return true;
    }
    case Kind::ExpectVisible: {
        GameObject* o = cmd.query.find(true);
        if (!o)
            return fail(cmd, "an active \"" + cmd.name + "\" in view", describeMissing(cmd.query));
        Camera* camera = Camera::main();
        if (!camera)
            return fail(cmd, "\"" + cmd.name + "\" in view", "no main camera");
        glm::vec2 screen = Canvas::screenSize();
        // One point is tested, the object's position, not its extent. Other scene objects in front
        // of it are not considered, only the window's edges and the widgets drawn over it. A depth
        // of 0 or less is behind the camera, where the x and y can't be relied on.
        glm::vec3 at = camera->worldToScreenPoint(o->transform()->position(), screen);
        std::string where = "at " + shortNumber(at.x) + ", " + shortNumber(at.y);
        if (at.z <= 0.0f || at.x < 0.0f || at.y < 0.0f || at.x > screen.x || at.y > screen.y)
            return fail(cmd, "\"" + cmd.name + "\" inside the window",
                        where + (at.z <= 0.0f ? ", behind the camera" : ""));
        if (GameObject* cover = visibleWidgetAt({at.x, at.y}))
            return fail(cmd, "\"" + cmd.name + "\" with no widget over it",
                        where + ", under \"" + cover->name() + "\"");
        return true;
    }
    case Kind::Screenshot: {
        if (!m_screenshot)
            return fail(cmd, "a screenshot of the last frame", "no renderer that can read pixels");
        // The callback returns an error text, and an empty one means success. It is called at once
        // instead of being queued, so a screenshot uses up no frame.
        if (std::string err = m_screenshot(cmd.text, cmd.shown); !err.empty())
            return fail(cmd, "a screenshot in " + cmd.text, err);
        return true;
    }
    case Kind::Quit:
        finish();
        return true;
    }
    return true;
}

// Looks at the parsed commands alone, so the answer is available before the first step. Both
// screenshot words count, as they share one kind.
bool AutomationRunner::takesScreenshots() const
{
    return std::any_of(m_commands.begin(), m_commands.end(),
                       [](const Command& c) { return c.kind == Kind::Screenshot; });
}

} // namespace engine
