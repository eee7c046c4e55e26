/*
 * Holds the constant table of script commands and answers lookups and text listings from it. Each
 * row pairs the text shown to people with a factory, so a caller finds a row by name, calls its
 * make to get a command it owns, then lets that command read its line and run. The three listings
 * walk the same rows in table order and differ only in layout, so a new row reaches lookup, help
 * and docs together.
 */
#include "engine/automation/ScriptCommand.h"

#include <algorithm>

#include "engine/automation/detail/ExpectCommands.h"
#include "engine/automation/detail/FlowCommands.h"
#include "engine/automation/detail/PointerCommands.h"

namespace engine {
namespace {

// NAME is an object name or path (see ObjectQuery.h); DX and DY are reference units of the widget's
// canvas, y up.
constexpr CommandSpec kCommands[] = {
    {"frames", "N", "lets N frames pass", makeFrames},
    {"seconds", "S", "lets S seconds of game time pass", makeSeconds},
    {"wait-for", "NAME S", "waits until NAME is active, failing after S seconds", makeWaitFor},
    {"click", "NAME", "presses and releases the pointer on NAME", makeClick},
    {"press", "NAME", "presses the pointer on NAME and holds it", makePress},
    {"release", "", "releases the pointer where it is", makeRelease},
    {"drag", "NAME DX DY [STEPS]",
     "presses on NAME, moves the pointer by DX DY reference units (y up) over STEPS frames (10) and releases",
     makeDrag},
    {"wheel", "NAME STEPS", "turns the wheel STEPS notches over NAME, one a frame (positive: away from the user)",
     makeWheel},
    {"scroll-to", "NAME", "drags the scroll views around NAME until it is in view", makeScrollTo},
    {"key", "KEY", "presses and releases the key KEY (Space, Escape, A, F1, …)", makeKey},
    {"expect-text", "NAME TEXT…", "NAME (or the first label below it) shows TEXT", makeExpectText},
    {"expect-active", "NAME true|false", "NAME is active, or not (an object that does not exist is not active)",
     makeExpectActive},
    {"expect-interactable", "NAME true|false", "the control NAME takes input, or not", makeExpectInteractable},
    {"expect-count", "NAME N", "exactly N active objects match NAME (no #K)", makeExpectCount},
    {"expect-apart", "NAME OTHER", "the rectangles of two widgets do not overlap (touching edges may)",
     makeExpectApart},
    {"expect-inside", "NAME",
     "the widget NAME and the controls below it lie inside the window (a control scrolled out of its view is "
     "skipped, one partly scrolled out counts by the part in view)",
     makeExpectInside},
    {"expect-legible", "NAME PX",
     "every label below NAME that shows text in view is drawn at least PX window pixels high (its font size)",
     makeExpectLegible},
    {"expect-number", "NAME MIN MAX", "the label NAME shows a number from MIN to MAX (a leading \"+\" is a sign)",
     makeExpectNumber},
    {"expect-position", "NAME x|y|z MIN MAX", "that coordinate of NAME's world position lies from MIN to MAX",
     makeExpectPosition},
    {"expect-visible", "NAME",
     "a widget shows inside the window and its clipping masks with nothing opaque over it; a scene object shows "
     "inside the window in front of the main camera with no widget over it",
     makeExpectVisible},
    {"screenshot", "FILE", "writes a PNG of the last frame drawn", makeScreenshot},
    {"screenshot-shown", "FILE",
     "writes a PNG of what the window shows of it (where the window can say), to check that the frame reached "
     "the screen",
     makeScreenshotShown},
    {"quit", "", "ends the run here", makeQuit},
};

// The arguments may be empty, as for release and quit; the name then stands alone, with no
// trailing space to show inside the backticks of the docs.
std::string synopsis(const CommandSpec& c)
{
    return c.arguments.empty() ? std::string(c.name) : std::string(c.name) + " " + std::string(c.arguments);
}

// Characters, not bytes: "…" is one.
std::size_t columns(std::string_view s)
{
    // In UTF-8 each byte after the first of a character has the form 10xxxxxx, so counting the
    // other bytes counts characters: "…" is the three bytes E2 80 A6, and only E2 counts.
    return std::size_t(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

std::string describeMissing(const ObjectQuery& query)
{
    // A query with an index can fail although matches are active, because there are too few of
    // them, so the message gives their number. No active match at all reads "only 0 active
    // matches" here, not "none".
    if (query.hasIndex()) {
        std::size_t active = query.all(true).size();
        return active == 1 ? "only 1 active match" : "only " + std::to_string(active) + " active matches";
    }
    return query.find(false) ? "only inactive ones" : "none";
}

std::span<const CommandSpec> scriptCommands()
{
    return kCommands;
}

const CommandSpec* findScriptCommand(std::string_view name)
{
    // Names compare whole and case-sensitive, so "Click" finds nothing. The iterator of a plain
    // array is a pointer, so it can be returned as the row itself.
    auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                           [name](const CommandSpec& c) { return c.name == name; });
    return it == std::end(kCommands) ? nullptr : it;
}

std::string scriptCommandsHelp()
{
    // The padding depends on the widest synopsis, so it is measured before the first line is
    // written. In this table that is "expect-interactable NAME true|false" with 35 columns.
    std::size_t width = 0;
    for (const CommandSpec& c : kCommands)
        width = std::max(width, columns(synopsis(c)));
    std::string out;
    for (const CommandSpec& c : kCommands) {
        std::string s = synopsis(c);
        // width is the maximum over these same rows, so the unsigned subtraction cannot wrap.
        // quit, 4 columns wide, gets 35 - 4 + 2 = 33 spaces; the widest row still gets 2.
        out += "  " + s + std::string(width - columns(s) + 2, ' ') + std::string(c.help) + "\n";
    }
    return out;
}

std::string scriptCommandsMarkdown()
{
    std::string out;
    for (const CommandSpec& c : kCommands)
        out += "- `" + synopsis(c) + "`: " + std::string(c.help) + "\n";
    return out;
}

std::string scriptCommandsSummary()
{
    std::string out;
    for (const CommandSpec& c : kCommands) {
        // Each escape puts two characters where one stood, so the search goes on at + 2; from at +
        // 1 it would find the same bar again and never end. "x|y|z" becomes "x\|y\|z".
        std::string s = synopsis(c);
        // A bar inside a table cell would end the cell.
        for (std::size_t at = s.find('|'); at != std::string::npos; at = s.find('|', at + 2))
            s.replace(at, 1, "\\|");
        // The separator goes before every entry but the first, so none is left over at the end.
        out += (out.empty() ? "`" : " · `") + s + "`";
    }
    return out;
}

} // namespace engine
