// Textures: RGBA8 pixels on the CPU side; the GL renderer uploads them on first use and again when
// their version changes. Named textures come from built-in generators or from Textures/<name>.png.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

/// A rectangle of pixels: x, y from the bottom-left, width and height.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    /// The smallest rectangle holding both.
    PixelRect united(const PixelRect& other) const;
    bool operator==(const PixelRect&) const = default;
};

class Texture {
public:
    /// The type this is stored under in packages and keyed by in caches.
    static constexpr std::string_view kTypeName = "Texture";
    Texture(int width, int height, std::vector<std::uint8_t> rgba);

    int width() const { return m_width; }
    int height() const { return m_height; }
    /// Rows bottom-up (GL order), four bytes a pixel.
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    void setPixels(int width, int height, std::vector<std::uint8_t> rgba);
    /// Copies `changed` (which must lie inside the texture) from `rgba`, a picture of the texture's size;
    /// the GPU copy then receives only the rectangles changed since it was last sent.
    void setRegion(const std::vector<std::uint8_t>& rgba, PixelRect changed);
    /// The rectangle holding every change made after `version` (empty: none), or nothing when one of
    /// them replaced the whole picture (or is too old to be known).
    std::optional<PixelRect> changedSince(std::uint64_t version) const;

    /// Repeat (true) or clamp at the edges.
    bool repeat = true;
    /// Smooth (true) or nearest-pixel sampling.
    bool smooth = true;

    std::uint64_t id() const { return m_id; }
    std::uint64_t version() const { return m_version; }
    /// Every pixel's alpha is 255 (worked out once per version).
    bool opaque() const;
    /// Every pixel's alpha inside `r` (clamped to the texture) is 255.
    bool opaqueIn(PixelRect r) const;

    /// Decodes a PNG or JPEG file (flipped so row 0 is the bottom).
    static Result<std::shared_ptr<Texture>> loadFile(const std::filesystem::path& path);
    /// A named texture: a built-in generator ("gingham", "bark", "white") or Textures/<name>.png in the
    /// application data folder. Cached; nullptr (logged) when neither exists.
    static std::shared_ptr<Texture> named(std::string_view name);

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_pixels;
    std::uint64_t m_id;
    std::uint64_t m_version = 1;
    // Changes of regions after the last change of the whole picture (m_wholeVersion), oldest first.
    struct RegionChange {
        std::uint64_t version;
        PixelRect rect;
    };
    std::vector<RegionChange> m_regions;
    std::uint64_t m_wholeVersion = 1;
    mutable std::uint64_t m_opaqueFor = 0;
    mutable bool m_opaque = false;
};

using TexturePtr = std::shared_ptr<Texture>;

/// The next mip level of `rgba` (`width` × `height`): half the size in each direction (at least 1),
/// each pixel the average of the 2 × 2 block it covers (edge pixels repeat where a block runs off).
std::vector<std::uint8_t> halfSize(const std::vector<std::uint8_t>& rgba, int width, int height);

/// Brings `half` (halfSize of `rgba`) up to date after `changed` of `rgba` changed, and returns the
/// rectangle of `half` that it rewrote.
PixelRect updateHalfSize(const std::vector<std::uint8_t>& rgba, int width, int height, PixelRect changed,
                         std::vector<std::uint8_t>& half);

/// Writes rows of RGBA8 pixels (bottom-up, as GL reads them) to a PNG file. Returns an error message or "".
std::string writePng(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba);

} // namespace engine
