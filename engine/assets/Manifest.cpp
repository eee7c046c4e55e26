/*
 * Turns each package's direct dependencies into a checked graph plus a flattened list per package
 * that can be loaded front to back. JSON text passes through parse, which only checks its shape
 * and then hands the lists to fromDirect, where names, unknown packages and cycles are rejected.
 * The queries answer from the stored result and walk nothing. Only the direct lists are written
 * out by toJson, so the flattened ones are worked out again on each parse.
 */
#include "engine/assets/Manifest.h"

#include <algorithm>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetName.h"

namespace engine {

Result<PackageManifest> PackageManifest::fromDirect(const std::map<std::string, std::vector<std::string>>& direct)
{
    PackageManifest manifest;
    for (const auto& [name, deps] : direct) {
        if (std::string bad = checkAssetName(name); !bad.empty())
            return Error{"package manifest: package " + bad};
        // Every dependency must itself be a key of the map. The walk below relies on this when it
        // dereferences find() without checking for end().
        for (const auto& d : deps)
            if (!direct.contains(d))
                return Error{"package manifest: \"" + name + "\" depends on \"" + d + "\", which is not a package"};
        manifest.m_packages[name].direct = deps;
    }
    // Depth first, each dependency after its own; `path` holds the chain being walked to find cycles.
    for (auto& package : manifest.m_packages) {
        // Named, not bound: the walk below captures them.
        const std::string& name = package.first;
        auto& entry = package.second;
        std::vector<std::string> path;
        // Shared by the whole walk from one package, so a dependency reached by two routes is
        // listed once.
        std::set<std::string> seen;
        std::string error;
        std::function<void(const std::string&)> visit = [&](const std::string& p) {
            for (const auto& d : manifest.m_packages.find(p)->second.direct) {
                if (!error.empty())
                    return;
                // The starting package is never put on `path`, so it is compared separately. This
                // test has to come before the `seen` one: a package on the current chain is
                // already in `seen` and would be skipped as a repeat, hiding the cycle.
                if (d == name || std::find(path.begin(), path.end(), d) != path.end()) {
                    error = "package manifest: the dependencies of \"" + name + "\" form a cycle through \"" + d + "\"";
                    return;
                }
                if (!seen.insert(d).second)
                    continue;
                path.push_back(d);
                visit(d);
                path.pop_back();
                // Added after its own dependencies have been visited, which gives the order. With
                // A needing B and C, and B needing C, the walk from A adds C, then B, then skips
                // the second C: [C, B].
                entry.all.push_back(d);
            }
        };
        visit(name);
        if (!error.empty())
            return Error{error};
    }
    return manifest;
}

Result<PackageManifest> PackageManifest::parse(std::string_view text, const std::string& origin)
{
    // With exceptions turned off, bad text yields a discarded value, which is tested next, instead
    // of a throw.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded())
        return Error{origin + ": the package manifest is not valid JSON"};
    auto packages = root.find("packages");
    if (!root.is_object() || packages == root.end() || !packages->is_object())
        return Error{origin + ": the package manifest needs an object \"packages\""};
    std::map<std::string, std::vector<std::string>> direct;
    for (const auto& [name, deps] : packages->items()) {
        if (!deps.is_array())
            return Error{origin + ": packages." + name + ": expected a list of package names"};
        for (const auto& d : deps) {
            if (!d.is_string())
                return Error{origin + ": packages." + name + ": expected a list of package names"};
            direct[name].push_back(d.get<std::string>());
        }
        // A package with an empty list never reaches the push above. This still enters it, so that
        // others may depend on it; an existing entry is left alone.
        direct.try_emplace(name);
    }
    Result<PackageManifest> built = fromDirect(direct);
    if (!built)
        return Error{origin + ": " + built.error()};
    return built;
}

std::string PackageManifest::toJson() const
{
    // The ordered object keeps insertion order, which here is the map's sorted order, so equal
    // manifests give equal text.
    nlohmann::ordered_json packages = nlohmann::ordered_json::object();
    for (const auto& [name, entry] : m_packages)
        packages[name] = entry.direct;
    return nlohmann::ordered_json{{"packages", packages}}.dump(1, '\t');
}

std::vector<std::string> PackageManifest::GetAllAssetBundles() const
{
    std::vector<std::string> names;
    for (const auto& [name, entry] : m_packages)
        names.push_back(name);
    return names;
}

bool PackageManifest::contains(std::string_view package) const
{
    // The map's transparent comparator lets a string_view be looked up without building a string.
    return m_packages.find(package) != m_packages.end();
}

std::vector<std::string> PackageManifest::GetAllDependencies(std::string_view package) const
{
    auto it = m_packages.find(package);
    return it == m_packages.end() ? std::vector<std::string>{} : it->second.all;
}

} // namespace engine
