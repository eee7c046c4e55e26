/*
 * Turns requests for glyphs into rectangles of one atlas per font, held in CPU pixels and copied
 * to the texture later by flushTextures. A miss in glyph renders the bitmap, asks place for room
 * on a shelf, writes the coverage into alpha and widens the dirty region. When no shelf fits, the
 * atlas grows, and at the largest size it is wiped. Both events raise the generation, since
 * geometry built before them no longer matches the atlas.
 */
#include "engine/ui/GlyphCache.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "engine/ui/UiTypes.h"

namespace engine {
namespace {

// One cache per font name; fonts that cannot be found are remembered (and logged) by Font::get.
std::map<std::string, std::unique_ptr<GlyphCache>, std::less<>>& caches()
{
    static std::map<std::string, std::unique_ptr<GlyphCache>, std::less<>> all;
    return all;
}

std::uint64_t glyphKey(char32_t cp, int size, bool bold)
{
    // Bit 0 is the weight, bits 1 to 19 the size, and the code point starts at bit 20, so the
    // fields can't overlap. Character 65 at size 32 in bold gives (65 << 20) | 64 | 1.
    return (std::uint64_t(cp) << 20) | (std::uint64_t(size & 0x7ffff) << 1) | (bold ? 1u : 0u);
}

// Blank pixels kept to the right of and above each glyph, so smooth sampling at its edge doesn't
// pick up a neighbour.
constexpr int kPad = 1;

} // namespace

void GlyphCache::resetAll()
{
    // The map owns the caches, so pointers from get and glyph references taken earlier dangle
    // after this.
    caches().clear();
}

GlyphCache* GlyphCache::get(std::string_view name)
{
    if (name.empty())
        name = Font::kDefaultName;
    if (auto it = caches().find(name); it != caches().end())
        return it->second.get();
    std::shared_ptr<Font> font = Font::get(name);
    // A failure isn't stored in the map, so the next call for this name asks Font::get again.
    if (!font)
        return nullptr;
    // The constructor is private, which std::make_unique could not reach.
    auto* cache = new GlyphCache(std::move(font));
    caches()[std::string(name)] = std::unique_ptr<GlyphCache>(cache);
    return cache;
}

void GlyphCache::flushTextures()
{
    for (auto& [name, cache] : caches()) {
        // A full upload already contains the dirty glyphs, so one branch is enough and both marks
        // are reset afterwards.
        if (cache->m_pixelsDirty)
            cache->m_texture->setPixels(cache->m_width, cache->m_height, cache->m_pixels);
        else if (!cache->m_dirtyGlyphs.empty())
            cache->m_texture->setRegion(cache->m_pixels, cache->m_dirtyGlyphs);
        cache->m_pixelsDirty = false;
        cache->m_dirtyGlyphs = {};
    }
}

GlyphCache::GlyphCache(std::shared_ptr<Font> font) : m_font(std::move(font))
{
    // Colour stays white even where alpha is zero, so filtering at glyph edges doesn't blend in
    // black, and glyph has just the alpha byte to write.
    m_pixels.assign(std::size_t(m_width) * m_height * 4, 0);
    for (std::size_t i = 0; i < m_pixels.size(); i += 4)
        m_pixels[i] = m_pixels[i + 1] = m_pixels[i + 2] = 255;
    m_texture = std::make_shared<Texture>(m_width, m_height, m_pixels);
    m_texture->repeat = false;
    m_texture->smooth = true;
    m_pixelsDirty = false;
}

GlyphCache::~GlyphCache() = default;

FontMetrics GlyphCache::metrics(int pixelSize)
{
    if (auto it = m_metrics.find(pixelSize); it != m_metrics.end())
        return it->second;
    return m_metrics[pixelSize] = m_font->metrics(pixelSize);
}

const GlyphCache::Glyph& GlyphCache::glyph(char32_t codepoint, int pixelSize, bool bold)
{
    std::uint64_t key = glyphKey(codepoint, pixelSize, bold);
    // References into an unordered_map survive later insertions, but not the clear in clearAtlas,
    // which a later glyph call may trigger.
    if (auto it = m_glyphs.find(key); it != m_glyphs.end())
        return it->second;
    Glyph g;
    if (std::optional<GlyphBitmap> bmp = m_font->renderGlyph(codepoint, pixelSize, bold)) {
        g.width = bmp->width;
        g.height = bmp->height;
        g.bearingX = float(bmp->left);
        g.bearingY = float(bmp->top);
        g.advance = bmp->advance;
        if (g.width > 0 && g.height > 0) {
            int x = 0, y = 0;
            if (!place(g.width, g.height, x, y)) {
                // Full at the largest size: start over; every text lays itself out again.
                clearAtlas();
                place(g.width, g.height, x, y);
            }
            g.x = x;
            g.y = y;
            for (int row = 0; row < g.height; ++row) {
                // Font rows run top-down; atlas row 0 is the bottom, so the glyph is stored upright.
                const std::uint8_t* src = &bmp->coverage[std::size_t(row) * std::size_t(bmp->pitch)];
                // For a glyph 10 high at y = 20, source row 0 lands in atlas row 29 and row 9 in
                // row 20.
                std::uint8_t* dst = &m_pixels[(std::size_t(y + g.height - 1 - row) * m_width + x) * 4];
                for (int col = 0; col < g.width; ++col)
                    dst[col * 4 + 3] = src[col];
            }
            m_dirtyGlyphs = m_dirtyGlyphs.united({x, y, g.width, g.height});
        }
    }
    // Failed renders and empty bitmaps are stored too, with zero size, so they aren't rendered
    // again on the next request.
    return m_glyphs.emplace(key, g).first->second;
}

bool GlyphCache::place(int w, int h, int& x, int& y)
{
    w += kPad;
    h += kPad;
    if (w > kMaxSize || h > kMaxSize)
        return false;
    for (;;) {
        // A shelf may be somewhat taller than the glyph, but not much, to limit wasted height: a
        // padded height of 20 accepts shelves from 20 to 28.
        for (Shelf& s : m_shelves)
            if (s.height >= h && s.height <= h + h / 3 + 2 && s.x + w <= m_width) {
                x = s.x;
                y = s.y;
                s.x += w;
                return true;
            }
        if (m_nextShelfY + h <= m_height && w <= m_width) {
            m_shelves.push_back({m_nextShelfY, h, w});
            x = 0;
            y = m_nextShelfY;
            m_nextShelfY += h;
            return true;
        }
        if (m_width >= kMaxSize && m_height >= kMaxSize)
            return false;
        grow();
    }
}

void GlyphCache::grow()
{
    // Growth alternates: 512x512 becomes 1024x512, then 1024x1024, and so on up to the maximum,
    // with width doubling first.
    int newWidth = m_height < m_width ? m_width : std::min(kMaxSize, m_width * 2);
    int newHeight = m_height < m_width ? std::min(kMaxSize, m_height * 2) : m_height;
    if (newWidth == m_width && newHeight == m_height)
        newHeight = std::min(kMaxSize, m_height * 2);
    // A wider atlas has longer rows, so old pixels are copied row by row into a fresh white,
    // transparent buffer instead of being resized in place.
    std::vector<std::uint8_t> pixels(std::size_t(newWidth) * newHeight * 4, 0);
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
    // Glyphs keep their pixel rectangles; only their uvs change, which the generation tells text.
    for (int row = 0; row < m_height; ++row)
        std::memcpy(&pixels[std::size_t(row) * newWidth * 4], &m_pixels[std::size_t(row) * m_width * 4],
                    std::size_t(m_width) * 4);
    m_pixels = std::move(pixels);
    m_width = newWidth;
    m_height = newHeight;
    m_pixelsDirty = true;
    ++m_generation;
    UiChanges::bump();
}

void GlyphCache::clearAtlas()
{
    // Glyphs and shelves must go together, or cached rectangles would point at space handed out
    // again. Font metrics stay, as they don't depend on the atlas.
    m_glyphs.clear();
    m_shelves.clear();
    m_nextShelfY = 0;
    for (std::size_t i = 3; i < m_pixels.size(); i += 4)
        m_pixels[i] = 0;
    m_pixelsDirty = true;
    ++m_generation;
    UiChanges::bump();
}

} // namespace engine
