#include "engine/ui/GlyphCache.h"

#include <algorithm>
#include <cstring>
#include <map>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/UiTypes.h"

namespace engine {

struct GlyphCache::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Face()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

namespace {

struct Registry {
    std::filesystem::path folder;
    std::map<std::string, std::unique_ptr<GlyphCache>, std::less<>> caches;
    std::map<std::string, bool, std::less<>> failed;
};

Registry& registry()
{
    static Registry r;
    return r;
}

std::uint64_t glyphKey(char32_t cp, int size, bool bold)
{
    return (std::uint64_t(cp) << 20) | (std::uint64_t(size & 0x7ffff) << 1) | (bold ? 1u : 0u);
}

constexpr int kPad = 1;

} // namespace

void GlyphCache::setFontFolder(std::filesystem::path folder)
{
    registry().folder = std::move(folder);
}

void GlyphCache::resetAll()
{
    registry().caches.clear();
    registry().failed.clear();
}

GlyphCache* GlyphCache::get(std::string_view name)
{
    if (name.empty())
        name = kDefaultFont;
    Registry& r = registry();
    if (auto it = r.caches.find(name); it != r.caches.end())
        return it->second.get();
    if (r.failed.count(name))
        return nullptr;
    std::filesystem::path folder = r.folder.empty() ? Application::dataPath() / "Fonts" : r.folder;
    std::filesystem::path file = folder / std::string(name);
    // A bare name is the shipped single face (.otf, cut down by the build), else a whole collection,
    // where the Noto CJK collection keeps Simplified Chinese at index 2, else a TrueType file.
    int faceIndex = 0;
    if (!file.has_extension()) {
        struct Kind {
            const char* extension;
            int face;
        };
        for (Kind kind : {Kind{".otf", 0}, Kind{".ttc", 2}, Kind{".ttf", 0}}) {
            file.replace_extension(kind.extension);
            faceIndex = kind.face;
            if (std::filesystem::exists(file))
                break;
        }
    }
    auto face = std::make_unique<Face>();
    bool ok = FT_Init_FreeType(&face->library) == 0 &&
              (FT_New_Face(face->library, file.c_str(), faceIndex, &face->face) == 0 ||
               FT_New_Face(face->library, file.c_str(), 0, &face->face) == 0);
    if (!ok) {
        Log::error("font \"", std::string(name), "\": cannot open ", file.string());
        r.failed[std::string(name)] = true;
        return nullptr;
    }
    auto* cache = new GlyphCache(std::move(face));
    r.caches[std::string(name)] = std::unique_ptr<GlyphCache>(cache);
    return cache;
}

void GlyphCache::flushTextures()
{
    for (auto& [name, cache] : registry().caches) {
        if (cache->m_pixelsDirty)
            cache->m_texture->setPixels(cache->m_width, cache->m_height, cache->m_pixels);
        else if (!cache->m_dirtyGlyphs.empty())
            cache->m_texture->setRegion(cache->m_pixels, cache->m_dirtyGlyphs);
        cache->m_pixelsDirty = false;
        cache->m_dirtyGlyphs = {};
    }
}

GlyphCache::GlyphCache(std::unique_ptr<Face> face)
    : m_face(std::move(face))
{
    m_pixels.assign(std::size_t(m_width) * m_height * 4, 0);
    for (std::size_t i = 0; i < m_pixels.size(); i += 4)
        m_pixels[i] = m_pixels[i + 1] = m_pixels[i + 2] = 255;
    m_texture = std::make_shared<Texture>(m_width, m_height, m_pixels);
    m_texture->repeat = false;
    m_texture->smooth = true;
    m_pixelsDirty = false;
}

GlyphCache::~GlyphCache() = default;

void GlyphCache::setSize(int pixelSize)
{
    if (pixelSize != m_currentSize) {
        FT_Set_Pixel_Sizes(m_face->face, 0, FT_UInt(pixelSize));
        m_currentSize = pixelSize;
    }
}

GlyphCache::Metrics GlyphCache::metrics(int pixelSize)
{
    if (auto it = m_metrics.find(pixelSize); it != m_metrics.end())
        return it->second;
    setSize(pixelSize);
    const FT_Size_Metrics& m = m_face->face->size->metrics;
    Metrics out{float(m.ascender) / 64.0f, float(m.descender) / 64.0f, float(m.height) / 64.0f};
    m_metrics[pixelSize] = out;
    return out;
}

const GlyphCache::Glyph& GlyphCache::glyph(char32_t codepoint, int pixelSize, bool bold)
{
    std::uint64_t key = glyphKey(codepoint, pixelSize, bold);
    if (auto it = m_glyphs.find(key); it != m_glyphs.end())
        return it->second;
    setSize(pixelSize);
    Glyph g;
    FT_Face face = m_face->face;
    // Light hinting snaps only vertically: it keeps the shapes of hanzi and renders markedly faster.
    if (FT_Load_Char(face, codepoint, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) == 0) {
        // Synthetic bold: one font file serves both weights.
        FT_Pos strength = bold ? FT_Pos(pixelSize) * 64 / 24 : 0;
        if (bold && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
            FT_Outline_EmboldenXY(&face->glyph->outline, strength, strength);
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
        const FT_Bitmap& bmp = face->glyph->bitmap;
        g.width = int(bmp.width);
        g.height = int(bmp.rows);
        g.bearingX = float(face->glyph->bitmap_left);
        g.bearingY = float(face->glyph->bitmap_top);
        g.advance = float(face->glyph->advance.x + strength) / 64.0f;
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
                // FreeType rows run top-down; atlas row 0 is the bottom, so the glyph is stored upright.
                const std::uint8_t* src = bmp.buffer + std::ptrdiff_t(row) * bmp.pitch;
                std::uint8_t* dst = &m_pixels[(std::size_t(y + g.height - 1 - row) * m_width + x) * 4];
                for (int col = 0; col < g.width; ++col)
                    dst[col * 4 + 3] = src[col];
            }
            m_dirtyGlyphs = m_dirtyGlyphs.united({x, y, g.width, g.height});
        }
    }
    return m_glyphs.emplace(key, g).first->second;
}

bool GlyphCache::place(int w, int h, int& x, int& y)
{
    w += kPad;
    h += kPad;
    if (w > kMaxSize || h > kMaxSize)
        return false;
    for (;;) {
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
    int newWidth = m_height < m_width ? m_width : std::min(kMaxSize, m_width * 2);
    int newHeight = m_height < m_width ? std::min(kMaxSize, m_height * 2) : m_height;
    if (newWidth == m_width && newHeight == m_height)
        newHeight = std::min(kMaxSize, m_height * 2);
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
