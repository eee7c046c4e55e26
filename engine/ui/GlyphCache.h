// Glyphs on demand: the font renders each (character, pixel size, weight) the first time it is asked
// for into a shared atlas texture that grows as needed, so nothing is baked at start-up.
// Fonts are found by engine::Font (Font::setFolder chooses where).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace engine {

class GlyphCache {
public:
    /// A rendered glyph: its rectangle in the atlas (pixels, row 0 at the bottom) and its metrics in pixels.
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;
        float bearingX = 0.0f; // pen to the bitmap's left edge
        float bearingY = 0.0f; // baseline to the bitmap's top edge
        float advance = 0.0f;
    };

    /// The cache for the font `name` ("" for the default, see Font::get); nullptr (logged once) when
    /// the font cannot be found.
    static GlyphCache* get(std::string_view name = {});
    /// Sends the atlases' new pixels to their textures (once per frame, before drawing).
    static void flushTextures();
    /// Drops every cache (tests; after Font::setFolder).
    static void resetAll();

    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    /// The glyph for `codepoint`, rendered now if this is its first use.
    const Glyph& glyph(char32_t codepoint, int pixelSize, bool bold);
    FontMetrics metrics(int pixelSize);

    const TexturePtr& texture() const { return m_texture; }
    glm::ivec2 atlasSize() const { return {m_width, m_height}; }
    /// Bumped when glyph rectangles or the atlas size change, so text rebuilds its geometry.
    std::uint64_t generation() const { return m_generation; }
    std::size_t glyphCount() const { return m_glyphs.size(); }

    /// The atlas starts at this size and doubles up to the maximum, then starts over when full.
    static constexpr int kInitialSize = 512;
    static constexpr int kMaxSize = 4096;

private:
    struct Shelf {
        int y, height, x;
    };

    explicit GlyphCache(std::shared_ptr<Font> font);
    bool place(int w, int h, int& x, int& y);
    void grow();
    void clearAtlas();

    std::shared_ptr<Font> m_font;
    std::unordered_map<std::uint64_t, Glyph> m_glyphs;
    std::unordered_map<int, FontMetrics> m_metrics;
    std::vector<Shelf> m_shelves;
    int m_nextShelfY = 0;
    int m_width = kInitialSize;
    int m_height = kInitialSize;
    std::vector<std::uint8_t> m_pixels; // RGBA: white with the coverage as alpha
    TexturePtr m_texture;
    // What the texture lacks: the whole picture (after growing or clearing), or the glyphs placed since.
    bool m_pixelsDirty = true;
    PixelRect m_dirtyGlyphs;
    std::uint64_t m_generation = 1;
};

} // namespace engine
