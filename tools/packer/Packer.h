// The packer: lays out the read-only application data folder from the source assets.
//
//   <assets>/*.json                  → <out>/*.json          (configuration tables)
//   <assets>/Scenes/**               → <out>/Scenes/**
//   <assets>/Resources/**, <generated>/Resources/**   → <out>/Resources/** (built-in store)
//   <assets>/Packages/<p>/**, <generated>/Packages/<p>/** → <out>/<p>   (package files)
//   <assets>/Packages/dependencies.json ({"p": ["q", ...]}, optional) → <out>/Android (main package)
//
// Both sources are merged; the same asset in both is an error. Outputs are rewritten only when their
// content changes, and files that no source has any more are removed from the mirrored folders.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace packer {

/// The main package's file name.
inline constexpr const char* kMainPackage = "Android";

struct Options {
    std::filesystem::path assets;
    std::filesystem::path generated;
    std::filesystem::path out;
    /// Packages built even when no source folder has them (empty then).
    std::vector<std::string> packages;
};

struct Report {
    std::string error;
    /// Output files written because their content changed.
    std::vector<std::filesystem::path> written;
};

/// Builds everything; stops at the first error.
Report run(const Options& options);

/// The package file for the assets under `sources` (each a folder; missing ones are skipped). Asset names
/// are the files' paths relative to their source without extension. Returns the error, or "".
std::string buildPackage(const std::vector<std::filesystem::path>& sources, std::vector<std::uint8_t>& out);
/// The main package holding the manifest made from each package's direct dependencies.
std::string buildMainPackage(const std::map<std::string, std::vector<std::string>>& direct,
                             std::vector<std::uint8_t>& out);

/// Writes `bytes` to `file` unless it already holds exactly them; true when written.
bool writeIfDifferent(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes, std::string& error);

} // namespace packer
