// How automation scripts and tests name objects: "btnOk", a path of direct parents
// ("Panel/imgBk/btnOk", matched as a suffix of the object's ancestry), "A//B" for B anywhere below A
// (however deep), and a trailing "#K" for the K-th active match (from 0) in hierarchy order. A part in
// quotes is one object's whole name, slashes and spaces included: "Monster/SlimeGreen" is the copy of
// that template, Scenery/"Pine 1" the child "Pine 1" of Scenery.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class GameObject;

class ObjectQuery {
public:
    /// Reads a name; an empty part ("A///B", "A/", ""), an unclosed quote, or a "#" not followed by a
    /// whole number, is an error.
    static Result<ObjectQuery> parse(std::string_view name);

    /// True when `o` is named by the query's path (the index plays no part here).
    bool matches(const GameObject* o) const;
    /// Every loaded object the path names whose active-in-hierarchy state is `active`, in hierarchy order.
    std::vector<GameObject*> all(bool active) const;
    /// The object meant: with "#K" the K-th active match, else the first active match, else (unless
    /// `activeOnly`) the first inactive one; nullptr when there is none.
    GameObject* find(bool activeOnly) const;

    /// True for "NAME#K".
    bool hasIndex() const { return m_index >= 0; }

private:
    // Each segment is a list of names of direct parents; consecutive segments are joined by "//".
    std::vector<std::vector<std::string>> m_segments;
    long long m_index = -1;
};

} // namespace engine
