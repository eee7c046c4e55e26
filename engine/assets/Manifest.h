// The dependency manifest kept in the main package: for every package, the packages it needs,
// directly or indirectly, in an order where each one comes after its own dependencies.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class PackageManifest {
public:
    /// Its type in the package index.
    static constexpr std::string_view kTypeName = "PackageManifest";
    /// The manifest's asset name inside the main package.
    static constexpr std::string_view kAssetName = "PackageManifest";

    /// Builds the manifest from each package's direct dependencies; an unknown package or a cycle is an error.
    static Result<PackageManifest> fromDirect(const std::map<std::string, std::vector<std::string>>& direct);
    /// Reads the text `toJson` writes; `origin` names the file in errors.
    static Result<PackageManifest> parse(std::string_view text, const std::string& origin);
    std::string toJson() const;

    /// Every package the manifest knows, sorted.
    std::vector<std::string> GetAllAssetBundles() const;
    bool contains(std::string_view package) const;
    /// All dependencies of `package`, direct and indirect (dependencies first); empty for an unknown package.
    std::vector<std::string> GetAllDependencies(std::string_view package) const;

private:
    struct Entry {
        std::vector<std::string> direct;
        std::vector<std::string> all;
    };
    std::map<std::string, Entry, std::less<>> m_packages;
};

} // namespace engine
