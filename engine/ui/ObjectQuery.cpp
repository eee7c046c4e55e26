#include "engine/ui/ObjectQuery.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Where the segment `names` ends at `t` (its last name is t's), the transform its first name matched,
// else nullptr.
const Transform* matchSegment(const Transform* t, const std::vector<std::string>& names)
{
    const Transform* top = nullptr;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!t || t->gameObject()->name() != *it)
            return nullptr;
        top = t;
        t = t->parent();
    }
    return top;
}

void collect(const ObjectQuery& q, GameObject* o, bool active, std::vector<GameObject*>& out)
{
    if (o->activeInHierarchy() == active && q.matches(o))
        out.push_back(o);
    for (int i = 0; i < o->childCount(); ++i)
        collect(q, o->child(i), active, out);
}

} // namespace

Result<ObjectQuery> ObjectQuery::parse(std::string_view name)
{
    ObjectQuery q;
    std::string_view path = name;
    if (std::size_t hash = name.rfind('#'); hash != std::string_view::npos) {
        std::string_view digits = name.substr(hash + 1);
        long long index = -1;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size() || index < 0)
            return Error{"\"#\" must be followed by a whole number of 0 or more (NAME#K)"};
        q.m_index = index;
        path = name.substr(0, hash);
    }
    q.m_path = std::string(path);
    if (path.empty())
        return Error{"an object name is empty"};
    // A leading "//" adds nothing: a path already matches at any depth.
    if (path.starts_with("//"))
        path.remove_prefix(2);
    q.m_segments.emplace_back();
    while (true) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (part.empty())
            return Error{"an object path has an empty part: \"" + q.m_path + "\""};
        q.m_segments.back().emplace_back(part);
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
        if (path.starts_with('/')) {
            path.remove_prefix(1);
            q.m_segments.emplace_back();
        }
    }
    return q;
}

bool ObjectQuery::matches(const GameObject* o) const
{
    // The last segment ends at the object; each earlier one ends at some ancestor above the part
    // already matched. Taking the nearest such ancestor leaves the most room for the segments above.
    const Transform* top = matchSegment(o->transform(), m_segments.back());
    for (auto seg = m_segments.rbegin() + 1; top && seg != m_segments.rend(); ++seg) {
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
