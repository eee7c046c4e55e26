// Fonts through FreeType: a face rasterises a line of UTF-8 text into an alpha bitmap.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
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

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Opens face `faceIndex` of a font file (a collection holds several faces).
    static Result<std::shared_ptr<Font>> open(const std::filesystem::path& path, int faceIndex);
    /// The game's font: the Simplified Chinese face of Noto Sans CJK from the application data folder
    /// (Fonts/), else the system copy. nullptr, logged, when neither opens.
    static std::shared_ptr<Font> defaultFont();

    /// Lays out `utf8` (lines split at '\n') at `pixelSize` pixels per em, with a margin of `padding`.
    TextBitmap rasterize(std::string_view utf8, int pixelSize, TextAlignment alignment, int padding = 2) const;
    /// Whether the face draws `c` (a missing character would show as the empty box).
    bool hasGlyph(char32_t c) const;

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

/// Splits UTF-8 into code points; malformed bytes become U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view utf8);

} // namespace engine
