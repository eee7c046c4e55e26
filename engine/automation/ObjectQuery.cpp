/*
 * Turns an object name into a query and resolves it against the loaded scenes. parse() splits the
 * name into segments at "//" and each segment into names of direct parents. matches() then checks
 * an object from its own name upwards, all() gathers the matches by walking every scene from its
 * roots, and find() picks one of them. Nothing is cached, so each lookup walks the scenes again.
 */
#include "engine/automation/ObjectQuery.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Quoted.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Where the segment `names` ends at `t` (its last name is t's), the transform its first name matched,
// else nullptr.
const Transform* matchSegment(const Transform* t, const std::vector<std::string>& names)
{
    // Stays null for an empty list, which would match nothing; parse() puts at least one name into
    // each segment it returns.
    const Transform* top = nullptr;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!t || t->gameObject()->name() != *it)
            return nullptr;
        top = t;
        t = t->parent();
    }
    return top;
}

// Adds a parent before its children, which gives the hierarchy order that "#K" counts in. The walk
// goes on below objects that do not match, as a match may lie deeper.
void collect(const ObjectQuery& q, GameObject* o, bool active, std::vector<GameObject*>& out)
{
    if (o->activeInHierarchy() == active && q.matches(o))
        out.push_back(o);
    for (int i = 0; i < o->childCount(); ++i)
        collect(q, o->child(i), active, out);
}

Result<long long> parseIndex(std::string_view digits)
{
    long long index = -1;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // from_chars stops at the first character that is no digit, so "12x" is caught by `end`, "-1"
    // by the sign test and a number too large by `ec`.
    if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size() || index < 0)
        return Error{"\"#\" must be followed by a whole number of 0 or more (NAME#K)"};
    return index;
}

} // namespace

Result<ObjectQuery> ObjectQuery::parse(std::string_view name)
{
    ObjectQuery q;
    // `rest` shrinks while parsing, so the messages quote this copy of the full name.
    const std::string whole(name);
    auto emptyPart = [&]() -> Result<ObjectQuery> {
        return Error{"an object path has an empty part: " + inQuotes(whole)};
    };
    std::string_view rest = name;
    // A leading "//" adds nothing: a path already matches at any depth.
    if (rest.starts_with("//"))
        rest.remove_prefix(2);
    if (rest.empty() || rest.front() == '#')
        return Error{"an object name is empty"};
    q.m_segments.emplace_back();
    // `rest` is not empty at the top of each pass, which front() relies on; the tests before the
    // loop and at its end see to that.
    while (true) {
        std::string part;
        if (rest.front() == '"') {
            std::size_t close = rest.find('"', 1);
            if (close == std::string_view::npos)
                return Error{"a quote is not closed"};
            // For "Pine 1" in quotes the closing quote is at 7, so 6 characters are taken from 1.
            // Slashes and "#" inside the quotes stay part of the name.
            part = rest.substr(1, close - 1);
            rest.remove_prefix(close + 1);
            if (part.empty())
                return Error{"an object name is empty"};
        } else {
            std::size_t end = rest.find_first_of("/\"#");
            part = rest.substr(0, end);
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
            if (part.empty())
                return emptyPart();
        }
        q.m_segments.back().push_back(std::move(part));
        if (rest.empty())
            break;
        if (rest.front() == '#') {
            auto index = parseIndex(rest.substr(1));
            if (!index)
                return Error{index.error()};
            q.m_index = index.value();
            break;
        }
        if (rest.front() != '/')
            return Error{"a quote must enclose a whole part of the name: " + inQuotes(whole)};
        rest.remove_prefix(1);
        // A second slash opens a new segment. A third one, or nothing after the slash, is caught
        // by the next test.
        if (rest.starts_with('/')) {
            rest.remove_prefix(1);
            q.m_segments.emplace_back();
        }
        if (rest.empty() || rest.front() == '/')
            return emptyPart();
    }
    return q;
}

bool ObjectQuery::matches(const GameObject* o) const
{
    // The last segment ends at the object; each earlier one ends at some ancestor above the part
    // already matched. Taking the nearest such ancestor leaves the most room for the segments above.
    const Transform* top = matchSegment(o->transform(), m_segments.back());
    for (auto seg = m_segments.rbegin() + 1; top && seg != m_segments.rend(); ++seg) {
        // Starts above the part already matched, so no object serves two segments: "A//A" needs
        // two objects named A.
        const Transform* above = top->parent();
        top = nullptr;
        for (; above && !top; above = above->parent())
            top = matchSegment(above, *seg);
    }
    return top != nullptr;
}

std::vector<GameObject*> ObjectQuery::all(bool active) const
{
    std::vector<GameObject*> out;
    for (Scene* scene : World::get().loadedScenes())
        for (int i = 0; i < scene->rootCount(); ++i)
            collect(*this, scene->root(i), active, out);
    return out;
}

GameObject* ObjectQuery::find(bool activeOnly) const
{
    std::vector<GameObject*> active = all(true);
    // An index past the last active match gives nullptr, with no fallback to inactive objects even
    // when `activeOnly` is false.
    if (hasIndex())
        return m_index < (long long)active.size() ? active[std::size_t(m_index)] : nullptr;
    if (!active.empty())
        return active.front();
    if (activeOnly)
        return nullptr;
    std::vector<GameObject*> inactive = all(false);
    return inactive.empty() ? nullptr : inactive.front();
}

} // namespace engine
