#include "engine/render/Font.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The shipped font is the Simplified Chinese face alone, cut down to the game's characters.
constexpr const char* kFontFile = "NotoSansCJK-Regular.otf";
// The whole collection the build cut it from, where the build found it.
constexpr const char* kSystemFontFile = GROVE_SOURCE_FONT;
constexpr int kSimplifiedChineseFace = GROVE_SOURCE_FONT_FACE;

FT_Library library()
{
    // One library for the process; FreeType objects are used from the main thread only.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0)
            Log::error("cannot start FreeType");
        return l;
    }();
    return lib;
}

} // namespace

struct Font::Impl {
    FT_Face face = nullptr;
    ~Impl()
    {
        if (face)
            FT_Done_Face(face);
    }
};

Font::~Font() = default;

Result<std::shared_ptr<Font>> Font::open(const std::filesystem::path& path, int faceIndex)
{
    if (!library())
        return Error{"FreeType is not available to open " + path.string()};
    std::shared_ptr<Font> font(new Font());
    font->m_impl = std::make_unique<Impl>();
    if (FT_New_Face(library(), path.string().c_str(), faceIndex, &font->m_impl->face) != 0)
        return Error{"cannot open face " + std::to_string(faceIndex) + " of the font " + path.string()};
    return font;
}

std::shared_ptr<Font> Font::defaultFont()
{
    static std::shared_ptr<Font> font = [] {
        std::filesystem::path shipped = Application::dataPath() / "Fonts" / kFontFile;
        auto opened = open(shipped, 0);
        if (opened)
            return opened.value();
        Log::warning(opened.error(), "; trying the system copy");
        opened = open(kSystemFontFile, kSimplifiedChineseFace);
        if (opened)
            return opened.value();
        Log::error(opened.error());
        return std::shared_ptr<Font>();
    }();
    return font;
}

bool Font::hasGlyph(char32_t c) const
{
    return FT_Get_Char_Index(m_impl->face, FT_ULong(c)) != 0;
}

TextBitmap Font::rasterize(std::string_view utf8, int pixelSize, TextAlignment alignment, int padding) const
{
    FT_Face face = m_impl->face;
    TextBitmap out;
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::max(pixelSize, 1))) != 0)
        return out;
    int ascender = int(face->size->metrics.ascender >> 6);
    int lineHeight = int(face->size->metrics.height >> 6);

    std::vector<std::vector<char32_t>> lines(1);
    for (char32_t c : decodeUtf8(utf8)) {
        if (c == U'\n')
            lines.emplace_back();
        else
            lines.back().push_back(c);
    }
    auto advanceOf = [&](char32_t c) {
        if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) != 0)
            return 0;
        return int(face->glyph->advance.x >> 6);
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
        int slack = widest - widths[li];
        int penX = padding + (alignment == TextAlignment::Center ? slack / 2 : alignment == TextAlignment::Right ? slack : 0);
        int baseline = padding + ascender + int(li) * lineHeight;
        for (char32_t c : lines[li]) {
            if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0)
                continue;
            const FT_GlyphSlot g = face->glyph;
            const FT_Bitmap& bm = g->bitmap;
            for (unsigned row = 0; row < bm.rows; ++row)
                for (unsigned col = 0; col < bm.width; ++col) {
                    int x = penX + g->bitmap_left + int(col), y = baseline - g->bitmap_top + int(row);
                    if (x < 0 || y < 0 || x >= out.width || y >= out.height)
                        continue;
                    std::uint8_t& dst = out.alpha[std::size_t(y) * out.width + x];
                    dst = std::max(dst, bm.buffer[row * unsigned(bm.pitch) + col]);
                }
            penX += int(g->advance.x >> 6);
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
        if (extra < 0 || i + std::size_t(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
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
