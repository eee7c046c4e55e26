#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::uint64_t nextTextureId()
{
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}

using Pixel = std::array<std::uint8_t, 4>;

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
    return nullptr;
}

} // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : m_width(width), m_height(height), m_pixels(std::move(rgba)), m_id(nextTextureId())
{
}

void Texture::setPixels(int width, int height, std::vector<std::uint8_t> rgba)
{
    m_width = width;
    m_height = height;
    m_pixels = std::move(rgba);
    ++m_version;
}

Result<TexturePtr> Texture::loadFile(const std::filesystem::path& path)
{
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load_thread(1);
    stbi_uc* data = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    if (!data)
        return Error{"cannot read the image " + path.string() + ": " + stbi_failure_reason()};
    std::vector<std::uint8_t> rgba(data, data + std::size_t(w) * h * 4);
    stbi_image_free(data);
    return std::make_shared<Texture>(w, h, std::move(rgba));
}

TexturePtr Texture::named(std::string_view name)
{
    static std::map<std::string, TexturePtr, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end())
        return it->second;
    TexturePtr texture = builtIn(name);
    if (!texture) {
        auto loaded = loadFile(Application::dataPath() / "Textures" / (std::string(name) + ".png"));
        if (!loaded) {
            Log::error("no texture named \"", name, "\": not built in, and ", loaded.error());
            return nullptr;
        }
        texture = loaded.value();
    }
    cache.emplace(std::string(name), texture);
    return texture;
}

std::vector<std::uint8_t> halfSize(const std::vector<std::uint8_t>& rgba, int width, int height)
{
    int w = std::max(1, width / 2);
    int h = std::max(1, height / 2);
    std::vector<std::uint8_t> out(std::size_t(w) * std::size_t(h) * 4);
    auto at = [&](int x, int y) {
        return rgba.data() + (std::size_t(std::min(y, height - 1)) * std::size_t(width) + std::size_t(std::min(x, width - 1))) * 4;
    };
    std::uint8_t* dst = out.data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, dst += 4) {
            const std::uint8_t* a = at(2 * x, 2 * y);
            const std::uint8_t* b = at(2 * x + 1, 2 * y);
            const std::uint8_t* c = at(2 * x, 2 * y + 1);
            const std::uint8_t* d = at(2 * x + 1, 2 * y + 1);
            for (int k = 0; k < 4; ++k)
                dst[k] = std::uint8_t((a[k] + b[k] + c[k] + d[k] + 2) / 4);
        }
    return out;
}

std::string writePng(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba)
{
    if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * height * 4)
        return "no pixels to write to " + path.string();
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4))
        return "cannot write the PNG file " + path.string();
    return {};
}

} // namespace engine
