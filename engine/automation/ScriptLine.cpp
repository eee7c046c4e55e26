/*
 * Takes the argument text of a script line apart from the front and turns its words into numbers,
 * flags and object queries. The word readers all go through rawWord, which removes what it returns
 * from m_rest, so a command has to read its arguments in the order they are written. A problem
 * comes back as an empty optional and is kept in m_error; after that rawWord yields nothing more.
 */
#include "engine/automation/ScriptLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/NumberText.h"
#include "engine/core/Quoted.h"

namespace engine {
namespace {

std::string unquoted(std::string word)
{
    // The size test matters for a lone quote mark, which is both first and last character: size()
    // - 2 would wrap. The pair "" gives an empty word.
    if (word.size() >= 2 && word.front() == '"' && word.back() == '"')
        return word.substr(1, word.size() - 2);
    return word;
}

} // namespace

std::string trimmed(std::string_view s)
{
    std::size_t a = s.find_first_not_of(" \t\r");
    // For text of blanks alone, substr would throw on the position npos.
    if (a == std::string_view::npos)
        return {};
    std::size_t b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

bool parseNumber(std::string_view s, double& out)
{
    auto [end, ec] = numberFromChars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc{} && end == s.data() + s.size() && std::isfinite(out);
}

bool parseWhole(std::string_view s, long long min, long long max, long long& out)
{
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars stops at the first character that does not fit, so the end test is what refuses
    // "7x". With a range of 1 to 10, "12" is written to out before the range refuses it; out
    // counts only when the result is true.
    return !s.empty() && ec == std::errc{} && end == s.data() + s.size() && out >= min && out <= max;
}

std::string shortNumber(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string s = text;
    // The decimal point stops the erasing, so zeros of the whole part survive: 10 goes from
    // "10.000" to "10." to "10". A value like -0.0004 prints as "-0.000" and would end as "-0".
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

ScriptLine::ScriptLine(std::string command, std::string arguments)
    : m_command(std::move(command)), m_rest(std::move(arguments))
{
}

void ScriptLine::fail(std::string message)
{
    if (m_error.empty())
        m_error = std::move(message);
}

std::optional<std::string> ScriptLine::rawWord()
{
    m_rest = trimmed(m_rest);
    if (failed() || m_rest.empty())
        return std::nullopt;
    // A quote mark flips the state wherever it stands, so blanks between quotes do not end the
    // word: from "Main Menu"/Play 5 the word is "Main Menu"/Play, and the 5 stays for the next
    // call.
    bool quoted = false;
    std::size_t end = 0;
    for (; end < m_rest.size() && (quoted || (m_rest[end] != ' ' && m_rest[end] != '\t')); ++end)
        quoted ^= m_rest[end] == '"';
    if (quoted) {
        fail("a quote is not closed");
        return std::nullopt;
    }
    std::string w = m_rest.substr(0, end);
    m_rest.erase(0, end);
    return w;
}

std::optional<std::string> ScriptLine::optionalWord()
{
    auto w = rawWord();
    return w ? std::optional(unquoted(*w)) : std::nullopt;
}

std::optional<std::string> ScriptLine::word(std::string_view what)
{
    auto w = optionalWord();
    // After an unclosed quote this fails a second time, but fail keeps the first message.
    if (!w)
        fail(m_command + " needs " + std::string(what));
    return w;
}

std::optional<ScriptTarget> ScriptLine::target(std::string_view what)
{
    // The name keeps its quotes: they say which parts are whole names ("A/B" is one name).
    auto name = rawWord();
    if (!name) {
        fail(m_command + " needs " + std::string(what));
        return std::nullopt;
    }
    auto query = ObjectQuery::parse(*name);
    if (!query) {
        fail(query.error());
        return std::nullopt;
    }
    return ScriptTarget{std::move(query.value()), *name};
}

std::optional<double> ScriptLine::number(std::string_view need, std::string_view expect, double min)
{
    auto w = word(need);
    double value = 0.0;
    if (!w)
        return std::nullopt;
    // parseNumber has already refused NaN, which the comparison with min would let through.
    if (!parseNumber(*w, value) || value < min) {
        fail(m_command + " expects " + std::string(expect) + ", found " + inQuotes(*w));
        return std::nullopt;
    }
    return value;
}

std::optional<long long> ScriptLine::whole(std::string_view need, std::string_view expect, long long min, long long max)
{
    auto w = word(need);
    if (!w)
        return std::nullopt;
    long long value = 0;
    if (!parseWhole(*w, min, max, value)) {
        fail(m_command + " expects " + std::string(expect) + ", found " + inQuotes(*w));
        return std::nullopt;
    }
    return value;
}

std::optional<bool> ScriptLine::flag()
{
    auto w = word("true or false");
    if (w && (*w == "true" || *w == "false"))
        return *w == "true";
    // A missing word was reported by word; only a wrong one is left to report.
    if (w)
        fail(m_command + " expects true or false, found " + inQuotes(*w));
    return std::nullopt;
}

std::string ScriptLine::rest()
{
    // The text is not split into words, so blanks inside it stay as written and an unclosed quote
    // is no error here.
    std::string all = unquoted(trimmed(m_rest));
    m_rest.clear();
    return all;
}

bool ScriptLine::end()
{
    std::string left = trimmed(m_rest);
    if (!left.empty())
        fail("unexpected " + inQuotes(left) + " after " + m_command);
    // Also false after an earlier failed read, so one call after the last argument covers the
    // whole line.
    return !failed();
}

} // namespace engine
