// One line of an automation script as its command reads it: the arguments after the command word,
// taken one at a time. A word runs to the next space outside quotes; the first problem met is kept as
// the line's error, in the words the script's author sees ("drag needs DY", "unexpected "x" after
// release").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/automation/ObjectQuery.h"

namespace engine {

/// An object named in a script: the query and the name as written, for messages.
struct ScriptTarget {
    ObjectQuery query;
    std::string name;
};

class ScriptLine {
public:
    ScriptLine(std::string command, std::string arguments);

    const std::string& command() const { return m_command; }

    /// The next word without the quotes around it, or nothing, failing with "<command> needs <what>".
    std::optional<std::string> word(std::string_view what);
    /// The next word without the quotes around it, or nothing when the line has no more words.
    std::optional<std::string> optionalWord();
    /// The next word read as an object name.
    std::optional<ScriptTarget> target(std::string_view what = "an object name");
    /// The next word as a finite decimal number at least `min`; a missing word fails with "<command>
    /// needs <need>", another one with "<command> expects <expect>, found ...".
    std::optional<double> number(std::string_view need, std::string_view expect, double min);
    /// The next word as a whole decimal number from `min` to `max`.
    std::optional<long long> whole(std::string_view need, std::string_view expect, long long min, long long max);
    std::optional<bool> flag();
    /// Everything left on the line, without the quotes around it.
    std::string rest();
    /// True when nothing is left; else fails with "unexpected ... after <command>".
    bool end();

    /// Records `message` unless an earlier problem was found first.
    void fail(std::string message);
    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }

private:
    /// The next word as written, quotes kept; nothing at the end of the line or at an unclosed quote.
    std::optional<std::string> rawWord();

    std::string m_command;
    std::string m_rest;
    std::string m_error;
};

/// `s` without the spaces, tabs and carriage returns around it.
std::string trimmed(std::string_view s);
/// A finite decimal number and nothing else ("nan", "inf" and "1e999" are not).
bool parseNumber(std::string_view s, double& out);
/// A whole decimal number from `min` to `max` and nothing else.
bool parseWhole(std::string_view s, long long min, long long max, long long& out);
/// A number for a message: up to three decimals, no trailing zeros.
std::string shortNumber(double value);

} // namespace engine
