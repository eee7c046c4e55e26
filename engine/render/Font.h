// Fonts through FreeType, the one way in: finding a font by name, opening its face and rasterising
// glyphs, for the widgets' glyph atlas and the world's text alike.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

/// Text as coverage: one byte a pixel, rows top-down.
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;
};

enum class TextAlignment { Left, Center, Right };

/// A face's vertical metrics at one pixel size, in pixels.
struct FontMetrics {
    float ascender = 0.0f;
    float descender = 0.0f; // negative: below the baseline
    float lineHeight = 0.0f;
};

/// One rasterised glyph; `coverage` belongs to the font and holds until its next glyph.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int pitch = 0;     // bytes from one row to the next, rows top-down
    int left = 0;      // pen to the bitmap's left edge
    int top = 0;       // baseline to the bitmap's top edge
    float advance = 0; // pen movement to the next glyph
    std::span<const std::uint8_t> coverage;
};

class Font {
public:
    /// The game's font: the Simplified Chinese face of Noto Sans CJK, cut down by the build.
    static constexpr std::string_view kDefaultName = "NotoSansCJK-Regular";

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Opens face `faceIndex` of a font file (a collection holds several faces).
    static Result<std::shared_ptr<Font>> open(const std::filesystem::path& path, int faceIndex);
    /// Finds the font `name` ("" for the default) in the font folder: `name` as given when it has an
    /// extension, else name.otf, name.ttc (its Simplified Chinese face) or name.ttf. The default font
    /// falls back to the collection the build cut it from. The error names the font and where it looked.
    static Result<std::shared_ptr<Font>> find(std::string_view name);
    /// The font `name` ("" for the default), found on first use and shared; nullptr, logged once, when
    /// it cannot be found.
    static std::shared_ptr<Font> get(std::string_view name = {});
    /// Where fonts are found; Fonts/ in the application data folder unless set. Forgets opened fonts.
    static void setFolder(std::filesystem::path folder);
    static std::filesystem::path folder();

    FontMetrics metrics(int pixelSize);
    /// Rasterises `c` at `pixelSize`, thickened for `bold`; nullopt when the face cannot load it.
    std::optional<GlyphBitmap> renderGlyph(char32_t c, int pixelSize, bool bold);
    /// Lays out `utf8` (lines split at '\n') at `pixelSize` pixels per em, with a margin of `padding`.
    TextBitmap rasterize(std::string_view utf8, int pixelSize, TextAlignment alignment, int padding = 2);
    /// Whether the face draws `c` (a missing character would show as the empty box).
    bool hasGlyph(char32_t c) const;

private:
    Font() = default;
    void setPixelSize(int pixelSize);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

/// Splits UTF-8 into code points; malformed bytes become U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view utf8);

} // namespace engine
