/*
 * Expands a template's JSON tree until no node reached through "children" still names a base.
 * expand takes the key off a node, layOverBase loads that base, expands it in turn and merges the
 * node onto it, and expand then walks the children of the result. Both edit the node in place; on
 * failure they return false with the message left in error, which expandTemplateIncludes puts into
 * the Error it returns.
 */
#include "engine/assets/detail/TemplateIncludes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr std::string_view kKey = "template";

struct Expander {
    const TemplateSource& load;
    std::vector<std::string> chain; // the template and the bases being expanded: a repeat is a cycle
    std::string error;

    bool expand(json& node, const std::string& where)
    {
        if (!node.is_object())
            return true; // the template builder reports what is wrong with it
        if (auto it = node.find(kKey); it != node.end()) {
            if (!it->is_string())
                return fail(where + ".template",
                            "expected the name of a built-in template, found " + describeJsonType(*it));
            // Copied out first, since erasing the key destroys the string. Once erased, the key
            // cannot reach the merged node.
            std::string name = it->get<std::string>();
            node.erase(it);
            if (!layOverBase(node, name, where))
                return false;
        }
        // Runs after the merge, so the node's own appended children are expanded here too; those
        // from the base already are.
        if (auto it = node.find("children"); it != node.end() && it->is_array())
            for (std::size_t i = 0; i < it->size(); ++i)
                if (!expand((*it)[i], where + ".children[" + std::to_string(i) + "]"))
                    return false;
        return true;
    }

    bool layOverBase(json& node, const std::string& name, const std::string& where)
    {
        if (std::find(chain.begin(), chain.end(), name) != chain.end())
            return fail(where + ".template", "\"" + name + "\" is built on itself");
        Result<Template> base = load(name);
        if (!base)
            return fail(where + ".template", base.error());
        json merged = base.value().root();
        // The name stays on the chain only while the base itself is expanded: a base whose child
        // names it again is refused, yet siblings may share a base.
        chain.push_back(name);
        bool ok = expand(merged, "template \"" + name + "\"");
        chain.pop_back();
        if (!ok)
            return false;
        if (!merged.is_object())
            return fail(where + ".template", "\"" + name + "\" is not an object tree");
        for (auto& [key, value] : node.items()) {
            if (key == "components" || key == "children") {
                json& list = merged[key];
                // Indexing adds a null when the base has no such list. Base children [A] and node
                // children [B] give [A, B].
                if (list.is_null())
                    list = json::array();
                if (!list.is_array() || !value.is_array())
                    return fail(where + "." + key, "expected an array, found " + describeJsonType(value));
                list.insert(list.end(), value.begin(), value.end());
            } else if (key == "transform" && value.is_object() && merged[key].is_object()) {
                merged[key].update(value);
            } else {
                merged[key] = value;
            }
        }
        node = std::move(merged);
        return true;
    }

    bool fail(const std::string& where, const std::string& what)
    {
        error = where + ": " + what;
        return false;
    }
};

// Tests only that the key is present, so a "template" of the wrong type still reaches expand,
// which reports it.
bool namesBase(const json& node)
{
    if (!node.is_object())
        return false;
    if (node.contains(kKey))
        return true;
    auto it = node.find("children");
    return it != node.end() && it->is_array() && std::any_of(it->begin(), it->end(), namesBase);
}

} // namespace

Result<Template> expandTemplateIncludes(const Template& templ, const TemplateSource& load)
{
    if (!namesBase(templ.root()))
        return templ;
    json root = templ.root();
    Expander expander{load, {templ.origin()}, {}};
    if (!expander.expand(root, "template \"" + templ.name() + "\""))
        return Error{templ.origin() + ": " + expander.error};
    return Template::fromJson(std::move(root), templ.origin());
}

} // namespace engine
