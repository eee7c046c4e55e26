// Writes every synthesised binary asset into a build folder: the sound and music packages'
// WAV files, the icon atlas and the interface sprites with their JSON descriptions.
#pragma once

#include <filesystem>

namespace assetgen {

/// Generates everything under `outDir` (created if needed), reading role icon names from
/// `roleTable`. Returns false, after logging what failed, if any asset could not be made.
bool generateAssets(const std::filesystem::path& outDir, const std::filesystem::path& roleTable);

} // namespace assetgen
