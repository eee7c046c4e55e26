// Asset packages: one file holding named assets behind an index.
//
// Layout (little-endian):
//   header  "GRVPACK\0", u32 format version, u32 entry count, u64 index size, u32 index CRC-32, u32 0
//   index   per entry: u16 name length, name, u16 type length, type, u64 offset, u64 size, u32 data CRC-32
//   data    the assets' bytes, at the offsets the index gives
// Opening a package reads only the header and index; assets are read (and checked) when asked for.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/AsyncJob.h"
#include "engine/core/Result.h"

namespace engine {

/// One asset of a package.
struct PackageEntry {
    std::string name;
    std::string type;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};

/// CRC-32 (the zlib polynomial) of `bytes`.
std::uint32_t crc32(std::span<const std::uint8_t> bytes);

/// Builds a package file in memory.
class PackageWriter {
public:
    /// Adds an asset; returns an error for an invalid name or a name and type already added.
    std::string add(std::string name, std::string type, std::vector<std::uint8_t> bytes);
    /// The whole package file.
    std::vector<std::uint8_t> build() const;
    std::size_t size() const { return m_assets.size(); }

private:
    struct Pending {
        std::string name;
        std::string type;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Pending> m_assets;
};

class AssetPackage : public std::enable_shared_from_this<AssetPackage> {
public:
    /// Reads the index of the package file `file`, called `name` in messages. Truncated or corrupt
    /// files are errors naming the file and what is wrong.
    static Result<std::shared_ptr<AssetPackage>> open(const std::filesystem::path& file, std::string name);
    /// `open` on the job queue.
    static std::shared_ptr<AsyncJob<std::shared_ptr<AssetPackage>>> openAsync(std::filesystem::path file,
                                                                              std::string name);

    const std::string& name() const { return m_name; }
    const std::filesystem::path& file() const { return m_file; }
    const std::vector<PackageEntry>& entries() const { return m_entries; }
    /// The entry `asset` stored as `type`, else (or with an empty type) the first entry named `asset`.
    const PackageEntry* find(std::string_view asset, std::string_view type = {}) const;

    /// The stored bytes of `entry`, checked against its CRC.
    Result<std::vector<std::uint8_t>> readBytes(const PackageEntry& entry) const;
    /// Reads and decodes `asset` as `type` (empty: as the type it was stored as).
    Result<Asset> loadAsset(std::string_view asset, std::string_view type = {}) const;
    /// `loadAsset` on the job queue; the package stays alive until the read ends.
    std::shared_ptr<AsyncJob<Asset>> loadAssetAsync(std::string asset, std::string type = {}) const;

private:
    AssetPackage() = default;

    std::string m_name;
    std::filesystem::path m_file;
    std::vector<PackageEntry> m_entries;
};

} // namespace engine
