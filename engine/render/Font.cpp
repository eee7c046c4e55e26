/*
 * Finds font files by name, opens them with FreeType and turns characters into 8-bit coverage.
 * Font::get looks in a registry first and calls find on a miss; find settles the path and face and
 * hands them to open. Each Font holds one FreeType face with one current size and one glyph slot,
 * so metrics, renderGlyph and rasterize set the size first, and loading a glyph overwrites the one
 * before. rasterize measures the decoded lines in one pass and draws them in a second.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <map>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The collection the build cut the shipped font from, where CMake found it, and the face the cut keeps.
constexpr const char* kSourceCollection = GROVE_SOURCE_FONT;
constexpr int kCollectionFace = GROVE_SOURCE_FONT_FACE;

// The fonts found so far, by name (nullptr: not found, already logged). Main thread only.
struct Registry {
    std::filesystem::path folder;
    std::map<std::string, std::shared_ptr<Font>, std::less<>> fonts;
};

Registry& registry()
{
    static Registry r;
    return r;
}

// A font name is a file name inside the font folder, never a path out of it.
bool isPlainFileName(std::string_view name)
{
    return name.find_first_of("/\\") == std::string_view::npos && name != "." && name != "..";
}

} // namespace

// Each font has its own FreeType library, so fonts share no state.
struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int pixelSize = 0;
    // The face goes first, since closing the library also frees its faces. Either may be null when
    // open() gave up partway.
    ~Impl()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

Font::~Font() = default;

Result<std::shared_ptr<Font>> Font::open(const std::filesystem::path& path, int faceIndex)
{
    std::shared_ptr<Font> font(new Font());
    font->m_impl = std::make_unique<Impl>();
    // Checked before opening: opening a FIFO to read waits for a writer, forever.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return Error{"cannot open the font " + path.string() + ": not an ordinary file"};
    if (FT_Init_FreeType(&font->m_impl->library) != 0)
        return Error{"FreeType is not available to open " + path.string()};
    if (FT_New_Face(font->m_impl->library, path.string().c_str(), faceIndex, &font->m_impl->face) != 0)
        return Error{"cannot open face " + std::to_string(faceIndex) + " of the font " + path.string()};
    return font;
}

Result<std::shared_ptr<Font>> Font::find(std::string_view name)
{
    if (name.empty())
        name = kDefaultName;
    const std::string label = "font \"" + std::string(name) + "\": ";
    if (!isPlainFileName(name))
        return Error{label + "a font is named by its file name in the font folder"};
    const std::filesystem::path dir = folder();
    std::filesystem::path file = dir / std::string(name);
    int faceIndex = 0;
    std::error_code ec;
    // A name that has an extension is taken as written, with face 0; only a bare name tries the
    // endings in turn. If none exists, file is left ending in .ttf and the check below fails.
    if (!file.has_extension()) {
        // The shipped single face first, then a whole collection, then a TrueType file.
        struct Kind {
            const char* extension;
            int face;
        };
        for (Kind kind : {Kind{".otf", 0}, Kind{".ttc", kCollectionFace}, Kind{".ttf", 0}}) {
            file.replace_extension(kind.extension);
            faceIndex = kind.face;
            if (std::filesystem::exists(file, ec))
                break;
        }
    }
    if (std::filesystem::is_regular_file(file, ec)) {
        auto opened = open(file, faceIndex);
        // A collection with fewer faces than ours still has a first one.
        if (!opened && faceIndex != 0)
            opened = open(file, 0);
        if (!opened)
            return Error{label + opened.error()};
        return opened;
    }
    const std::string missing = std::filesystem::path(std::string(name)).has_extension()
                                    ? "no file " + std::string(name)
                                    : "no " + std::string(name) + ".otf, .ttc or .ttf";
    if (name == kDefaultName) {
        auto source = open(kSourceCollection, kCollectionFace);
        if (source) {
            Log::warning(label, missing, " in ", dir.string(), "; using ", kSourceCollection);
            return source;
        }
        return Error{label + missing + " in " + dir.string() + ", and " + source.error()};
    }
    return Error{label + missing + " in " + dir.string()};
}

std::shared_ptr<Font> Font::get(std::string_view name)
{
    if (name.empty())
        name = kDefaultName;
    Registry& r = registry();
    if (auto it = r.fonts.find(name); it != r.fonts.end())
        return it->second;
    auto found = find(name);
    if (!found)
        Log::error(found.error());
    std::shared_ptr<Font> font = found ? found.value() : nullptr;
    // A failure is stored as nullptr, so later calls neither search the disk nor log again until
    // setFolder() clears the map.
    r.fonts.emplace(std::string(name), font);
    return font;
}

void Font::setFolder(std::filesystem::path folder)
{
    registry().folder = std::move(folder);
    registry().fonts.clear();
}

std::filesystem::path Font::folder()
{
    const Registry& r = registry();
    return r.folder.empty() ? Application::dataPath() / "Fonts" : r.folder;
}

void Font::setPixelSize(int pixelSize)
{
    pixelSize = std::max(pixelSize, 1);
    // The size is recorded only on success, so a failed request is tried again next time. The
    // record starts at 0 and requests are at least 1, so the first call always reaches FreeType.
    if (pixelSize != m_impl->pixelSize && FT_Set_Pixel_Sizes(m_impl->face, 0, FT_UInt(pixelSize)) == 0)
        m_impl->pixelSize = pixelSize;
}

FontMetrics Font::metrics(int pixelSize)
{
    setPixelSize(pixelSize);
    const FT_Size_Metrics& m = m_impl->face->size->metrics;
    // FreeType gives these in 26.6 fixed point, 64 units to a pixel: 1856 becomes 29.0.
    return {float(m.ascender) / 64.0f, float(m.descender) / 64.0f, float(m.height) / 64.0f};
}

bool Font::hasGlyph(char32_t c) const
{
    return FT_Get_Char_Index(m_impl->face, FT_ULong(c)) != 0;
}

std::optional<GlyphBitmap> Font::renderGlyph(char32_t c, int pixelSize, bool bold)
{
    setPixelSize(pixelSize);
    FT_Face face = m_impl->face;
    // Light hinting snaps only vertically: it keeps the shapes of hanzi and renders markedly faster.
    if (FT_Load_Char(face, c, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0)
        return std::nullopt;
    // Synthetic bold: one font file serves both weights.
    FT_Pos strength = bold ? FT_Pos(pixelSize) * 64 / 24 : 0;
    // strength is in 1/64 pixel and grows with the size: at 24 pixels it is 24 * 64 / 24 = 64, one
    // whole pixel. Thickening works on outlines only; the load flag above keeps embedded bitmaps
    // out.
    if (bold && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_Outline_EmboldenXY(&face->glyph->outline, strength, strength);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return std::nullopt;
    const FT_Bitmap& bmp = face->glyph->bitmap;
    // Rendered outlines run top-down (a positive pitch); anything else is no bitmap we can read.
    if (bmp.pitch < 0)
        return std::nullopt;
    GlyphBitmap out;
    out.width = int(bmp.width);
    out.height = int(bmp.rows);
    out.pitch = bmp.pitch;
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    // The thickened shape is wider by strength, so the pen must move that much further or bold
    // letters would crowd.
    out.advance = float(face->glyph->advance.x + strength) / 64.0f;
    // A space has no rows: coverage stays empty, but the advance still counts.
    if (bmp.buffer && out.height > 0)
        out.coverage = {bmp.buffer, std::size_t(bmp.pitch) * bmp.rows};
    return out;
}

TextBitmap Font::rasterize(std::string_view utf8, int pixelSize, TextAlignment alignment, int padding)
{
    TextBitmap out;
    FontMetrics m = metrics(pixelSize);
    int ascender = int(m.ascender);
    int lineHeight = int(m.lineHeight);

    // Starts with one line, so empty text still yields a bitmap one line high.
    std::vector<std::vector<char32_t>> lines(1);
    for (char32_t c : decodeUtf8(utf8)) {
        if (c == U'\n')
            lines.emplace_back();
        else
            lines.back().push_back(c);
    }
    // Must load with the same flags as renderGlyph, or the measured widths would not match the pen
    // steps of the drawing pass.
    auto advanceOf = [&](char32_t c) {
        if (FT_Load_Char(m_impl->face, c, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0)
            return 0;
        return int(m_impl->face->glyph->advance.x >> 6);
    };
    std::vector<int> widths;
    int widest = 0;
    for (const auto& line : lines) {
        int w = 0;
        for (char32_t c : line)
            w += advanceOf(c);
        widths.push_back(w);
        widest = std::max(widest, w);
    }
    out.width = widest + 2 * padding;
    out.height = lineHeight * int(lines.size()) + 2 * padding;
    out.alpha.assign(std::size_t(out.width) * out.height, 0);

    for (std::size_t li = 0; li < lines.size(); ++li) {
        // With widest 100, a line of 60 and padding 2, slack is 40: the pen starts at 2 for left,
        // 22 for centred and 42 for right.
        int slack = widest - widths[li];
        int penX = padding + (alignment == TextAlignment::Center  ? slack / 2
                              : alignment == TextAlignment::Right ? slack
                                                                  : 0);
        int baseline = padding + ascender + int(li) * lineHeight;
        for (char32_t c : lines[li]) {
            // The coverage points into the face's glyph slot, so it must be copied out before the
            // next character is rendered.
            std::optional<GlyphBitmap> g = renderGlyph(c, pixelSize, false);
            if (!g)
                continue;
            for (int row = 0; row < g->height; ++row)
                for (int col = 0; col < g->width; ++col) {
                    // top counts upwards from the baseline while y counts down: baseline 30 and
                    // top 20 put row 0 at y 10.
                    int x = penX + g->left + col, y = baseline - g->top + row;
                    if (x < 0 || y < 0 || x >= out.width || y >= out.height)
                        continue;
                    std::uint8_t& dst = out.alpha[std::size_t(y) * out.width + x];
                    // The larger value wins, so where neighbouring glyph boxes overlap, the empty
                    // part of one does not erase the other.
                    dst = std::max(dst, g->coverage[std::size_t(row) * std::size_t(g->pitch) + std::size_t(col)]);
                }
            penX += int(g->advance);
        }
    }
    return out;
}

std::vector<char32_t> decodeUtf8(std::string_view s)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xe ? 2 : (b >> 3) == 0x1e ? 3 : -1;
        // extra must be tested before the cast, which would turn -1 into a huge number. A sequence
        // cut off by the end of the text gives one U+FFFD for each byte left: E4 BD gives two.
        if (extra < 0 || i + std::size_t(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1f, 0x0f or 0x07 for 1, 2 or 3 extra bytes. E4
        // BD A0 starts as 4, becomes 0x13D, then 0x4F60.
        char32_t c = extra == 0 ? b : char32_t(b & (0x3f >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cont = static_cast<unsigned char>(s[i + std::size_t(k)]);
            if ((cont & 0xc0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (cont & 0x3f);
        }
        // Only the lead byte is skipped, so a good character after it survives: C3 41 gives U+FFFD
        // and then A.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(c);
        i += std::size_t(extra) + 1;
    }
    return out;
}

} // namespace engine
