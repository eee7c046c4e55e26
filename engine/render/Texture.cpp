/*
 * Holds RGBA8 pictures in memory, makes or loads them by name, and records what changed so that a
 * copy elsewhere can be brought up to date cheaply. Each edit raises the version; region edits are
 * also listed, and changedSince joins those newer than the version a copy has, or reports that the
 * whole picture is needed. The opacity check is cached against the same version. The free
 * functions at the end build and patch half-size levels and write PNG files.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Application.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Ids start at 1 and the atomic increment keeps them distinct across threads, so 0 is never handed
// out.
std::uint64_t nextTextureId()
{
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}

using Pixel = std::array<std::uint8_t, 4>;

// Calls colourAt once for each pixel, row by row; y = 0 is the bottom row of the texture.
template <typename F> TexturePtr generate(int size, F colourAt)
{
    std::vector<std::uint8_t> rgba(std::size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Pixel p = colourAt(x, y);
            std::copy(p.begin(), p.end(), rgba.begin() + (std::ptrdiff_t(y) * size + x) * 4);
        }
    return std::make_shared<Texture>(size, size, std::move(rgba));
}

// A picnic-blanket check: two crossing bands of translucent colour over cream, with a woven grain.
TexturePtr gingham()
{
    // Bands are 16 pixels wide and repeat every 32, and the grain every 4, so a 128-pixel tile
    // repeats without a seam. Shade 0 is full rose where bands cross, 0.45 a single band, 1 plain
    // cream.
    return generate(128, [](int x, int y) -> Pixel {
        bool bandX = (x / 16) % 2 == 0, bandY = (y / 16) % 2 == 0;
        float shade = bandX && bandY ? 0.0f : (bandX || bandY ? 0.45f : 1.0f);
        float grain = ((x + y) % 4 == 0) ? 0.04f : 0.0f;
        auto mix = [&](float cream, float rose) {
            return std::uint8_t(std::clamp((rose + (cream - rose) * shade - grain) * 255.0f, 0.0f, 255.0f));
        };
        return {mix(0.99f, 0.91f), mix(0.96f, 0.52f), mix(0.90f, 0.50f), 255};
    });
}

// Vertical wood grain for signs and crates.
TexturePtr bark()
{
    return generate(64, [](int x, int y) -> Pixel {
        float wave = std::sin(float(x) * 0.6f + std::sin(float(y) * 0.15f) * 2.0f) * 0.5f + 0.5f;
        float plank = (x % 21 == 0) ? 0.7f : 1.0f;
        // The factor stays between 0.595 (0.85 x 0.7, on a seam column) and 1, so the products
        // below fit a byte.
        float l = (0.85f + 0.15f * wave) * plank;
        return {std::uint8_t(196 * l), std::uint8_t(146 * l), std::uint8_t(104 * l), 255};
    });
}

TexturePtr white()
{
    return generate(2, [](int, int) -> Pixel { return {255, 255, 255, 255}; });
}

TexturePtr builtIn(std::string_view name)
{
    if (name == "gingham")
        return gingham();
    if (name == "bark")
        return bark();
    if (name == "white")
        return white();
    // Null means the name is not built in, which sends named() on to the Textures folder.
    return nullptr;
}

} // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : m_width(width), m_height(height), m_pixels(std::move(rgba)), m_id(nextTextureId())
{
}

// An empty rectangle adds nothing, wherever it lies, so a union can start from a default one. {0,
// 0, 2, 2} with {4, 4, 2, 2} gives {0, 0, 6, 6}.
PixelRect PixelRect::united(const PixelRect& o) const
{
    if (empty())
        return o;
    if (o.empty())
        return *this;
    int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    int x1 = std::max(x + width, o.x + o.width), y1 = std::max(y + height, o.y + o.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

void Texture::setPixels(int width, int height, std::vector<std::uint8_t> rgba)
{
    m_width = width;
    m_height = height;
    m_pixels = std::move(rgba);
    ++m_version;
    // Any copy older than this version must be sent whole, so the listed regions no longer matter
    // and are dropped.
    m_wholeVersion = m_version;
    m_regions.clear();
}

void Texture::setRegion(const std::vector<std::uint8_t>& rgba, PixelRect r)
{
    // A picture of another size is ignored and the version stays, because the offsets below index
    // both buffers alike.
    if (r.empty() || rgba.size() != m_pixels.size())
        return;
    for (int row = r.y; row < r.y + r.height; ++row) {
        std::size_t at = (std::size_t(row) * std::size_t(m_width) + std::size_t(r.x)) * 4;
        std::copy_n(rgba.begin() + std::ptrdiff_t(at), std::size_t(r.width) * 4, m_pixels.begin() + std::ptrdiff_t(at));
    }
    ++m_version;
    // A few dozen changes are kept; a copy older than those is sent whole.
    constexpr std::size_t kKeptRegions = 32;
    // Dropping the oldest change raises the whole-picture mark to its version. With versions 2 to
    // 33 listed, change 34 drops 2: a copy at version 1 now needs everything, while one at 2 still
    // gets the union of 3 to 34.
    if (m_regions.size() == kKeptRegions) {
        m_wholeVersion = m_regions.front().version;
        m_regions.erase(m_regions.begin());
    }
    m_regions.push_back({m_version, r});
}

// A copy that is already current gets an empty rectangle, which is distinct from nullopt, the
// answer for sending everything.
std::optional<PixelRect> Texture::changedSince(std::uint64_t version) const
{
    if (version < m_wholeVersion)
        return std::nullopt;
    PixelRect out;
    for (const RegionChange& c : m_regions)
        if (c.version > version)
            out = out.united(c.rect);
    return out;
}

bool Texture::opaque() const
{
    // m_opaqueFor starts at 0 and versions at 1, so the first call scans. The scan stops at the
    // first alpha below 255.
    if (m_opaqueFor != m_version) {
        m_opaqueFor = m_version;
        m_opaque = true;
        for (std::size_t i = 3; i < m_pixels.size() && m_opaque; i += 4)
            m_opaque = m_pixels[i] == 255;
    }
    return m_opaque;
}

bool Texture::opaqueIn(PixelRect r) const
{
    if (opaque())
        return true;
    // After clamping, a rectangle wholly outside the texture has no pixels to test and counts as
    // opaque.
    int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    int x1 = std::min(r.x + r.width, m_width), y1 = std::min(r.y + r.height, m_height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (m_pixels[(std::size_t(y) * std::size_t(m_width) + std::size_t(x)) * 4 + 3] != 255)
                return false;
    return true;
}

Result<TexturePtr> Texture::loadFile(const std::filesystem::path& path)
{
    // Checked before opening: opening a FIFO to read waits for a writer, forever.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return Error{"cannot read the image " + path.string() + ": not an ordinary file"};
    int w = 0, h = 0, channels = 0;
    // stb keeps this flag per thread, so it is set before each load, whichever thread runs it.
    stbi_set_flip_vertically_on_load_thread(1);
    // The final 4 asks for RGBA whatever the file holds; a picture without alpha comes back with
    // 255. `channels` receives the file's own count and is not used.
    stbi_uc* data = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    if (!data)
        return Error{"cannot read the image " + path.string() + ": " + stbi_failure_reason()};
    std::vector<std::uint8_t> rgba(data, data + std::size_t(w) * h * 4);
    stbi_image_free(data);
    return std::make_shared<Texture>(w, h, std::move(rgba));
}

TexturePtr Texture::named(std::string_view name)
{
    // Callers asking for one name share one texture, so an edit by one shows for all. Failed names
    // are not stored: the next request tries the file again.
    static std::map<std::string, TexturePtr, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end())
        return it->second;
    TexturePtr texture = builtIn(name);
    if (!texture) {
        auto loaded = loadFile(Application::dataPath() / "Textures" / (std::string(name) + ".png"));
        GROVE_CHECK_OR_RETURN(loaded, nullptr, "no texture named \"", name, "\": not built in, and ", loaded.error());
        texture = loaded.value();
    }
    cache.emplace(std::string(name), texture);
    return texture;
}

std::vector<std::uint8_t> halfSize(const std::vector<std::uint8_t>& rgba, int width, int height)
{
    std::vector<std::uint8_t> out(std::size_t(std::max(1, width / 2)) * std::size_t(std::max(1, height / 2)) * 4);
    updateHalfSize(rgba, width, height, {0, 0, width, height}, out);
    return out;
}

PixelRect updateHalfSize(const std::vector<std::uint8_t>& rgba, int width, int height, PixelRect changed,
                         std::vector<std::uint8_t>& half)
{
    int w = std::max(1, width / 2);
    int h = std::max(1, height / 2);
    // Each pixel of the half averages the 2 x 2 block from twice its position.
    int x0 = std::min(changed.x / 2, w), y0 = std::min(changed.y / 2, h);
    int x1 = std::min((changed.x + changed.width + 1) / 2, w), y1 = std::min((changed.y + changed.height + 1) / 2, h);
    // Clamping matters when a side is 1 pixel long: the half is also 1 there, and the block's
    // second pixel would lie past the edge.
    auto at = [&](int x, int y) {
        return rgba.data() +
               (std::size_t(std::min(y, height - 1)) * std::size_t(width) + std::size_t(std::min(x, width - 1))) * 4;
    };
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* dst = half.data() + (std::size_t(y) * std::size_t(w) + std::size_t(x0)) * 4;
        for (int x = x0; x < x1; ++x, dst += 4) {
            const std::uint8_t* a = at(2 * x, 2 * y);
            const std::uint8_t* b = at(2 * x + 1, 2 * y);
            const std::uint8_t* c = at(2 * x, 2 * y + 1);
            const std::uint8_t* d = at(2 * x + 1, 2 * y + 1);
            for (int k = 0; k < 4; ++k)
                dst[k] = std::uint8_t((a[k] + b[k] + c[k] + d[k] + 2) / 4);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

std::string writePng(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba)
{
    if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * height * 4)
        return "no pixels to write to " + path.string();
    // PNG stores the top row first, so the bottom-up rows are flipped on the way out.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4))
        return "cannot write the PNG file " + path.string();
    return {};
}

} // namespace engine
