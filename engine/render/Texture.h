// Textures: RGBA8 pixels on the CPU side; the GL renderer uploads them on first use and again when
// their version changes. Named textures come from built-in generators or from Textures/<name>.png.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class Texture {
public:
    Texture(int width, int height, std::vector<std::uint8_t> rgba);

    int width() const { return m_width; }
    int height() const { return m_height; }
    /// Rows bottom-up (GL order), four bytes a pixel.
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    void setPixels(int width, int height, std::vector<std::uint8_t> rgba);

    /// Repeat (true) or clamp at the edges.
    bool repeat = true;
    /// Smooth (true) or nearest-pixel sampling.
    bool smooth = true;

    std::uint64_t id() const { return m_id; }
    std::uint64_t version() const { return m_version; }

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
};

using TexturePtr = std::shared_ptr<Texture>;

/// The next mip level of `rgba` (`width` × `height`): half the size in each direction (at least 1),
/// each pixel the average of the 2 × 2 block it covers (edge pixels repeat where a block runs off).
std::vector<std::uint8_t> halfSize(const std::vector<std::uint8_t>& rgba, int width, int height);

/// Writes rows of RGBA8 pixels (bottom-up, as GL reads them) to a PNG file. Returns an error message or "".
std::string writePng(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba);

} // namespace engine
