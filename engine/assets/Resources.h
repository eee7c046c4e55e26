// The built-in resource store: the folder "Resources" of the application data, addressed by
// slash paths without extension ("UI/Canvas" is Resources/UI/Canvas.json). The extension chooses how a
// file is stored (see storedTypeForExtension); a path names at most one file of each stored type.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/core/AsyncJob.h"
#include "engine/core/Result.h"

namespace engine {

class Resources {
public:
    /// The folder name inside the application data folder.
    static constexpr std::string_view kFolder = "Resources";

    /// Application::dataPath()/Resources.
    static std::filesystem::path root();
    /// The file holding `path` for loading as `type` under `root`: one stored as that type if there is
    /// one, else the first file of that path in extension order. Errors name the path.
    static Result<std::filesystem::path> locate(const std::filesystem::path& root, std::string_view path,
                                                std::string_view type);
    /// Reads and decodes the built-in asset `path` as `type`.
    static Result<Asset> load(std::string_view path, const AssetType& type);
    /// `load` on the job queue.
    static std::shared_ptr<AsyncJob<Asset>> loadAsync(std::string path, AssetType type);

private:
    static Result<Asset> loadFrom(const std::filesystem::path& root, std::string_view path, const AssetType& type);
};

/// The whole content of `file`, or an error naming it.
Result<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& file);

} // namespace engine
