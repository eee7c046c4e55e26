// Text labels. TextBase lays out UTF-8 text with the glyph cache: alignment, wrapping at spaces and
// between CJK characters, line spacing, and vertical truncation or overflow. Text is the plain label
// (tags only when supportRichText is set); RichText always reads <b>, <color=…> and <size=…> tags.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TypeRegistryFwd.h"
#include "engine/ui/GlyphCache.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold };

/// One character with the style it is drawn in.
struct StyledChar {
    char32_t codepoint = 0;
    float size = 0.0f;
    bool bold = false;
    bool colored = false;
    Color color;
};

/// Splits `text` into styled characters. With `tags`, <b>…</b>, <color=#RRGGBB[AA]|name>…</color> and
/// <size=N>…</size> change the style (they nest); anything else in angle brackets stays as text.
std::vector<StyledChar> parseStyledText(std::string_view text, float size, bool bold, bool tags);

/// `text` without the tags parseStyledText understands.
std::string stripTags(std::string_view text);

class TextBase : public Graphic {
public:
    static void describe(TypeBuilder<TextBase>& type);

    const std::string& text() const { return m_text; }
    void setText(const std::string& text);
    const std::string& font() const { return m_font; }
    void setFont(const std::string& name);
    float fontSize() const { return m_fontSize; }
    void setFontSize(float size);
    FontStyle fontStyle() const { return m_fontStyle; }
    void setFontStyle(FontStyle style);
    TextAnchor alignment() const { return m_alignment; }
    void setAlignment(TextAnchor alignment);
    HorizontalWrapMode horizontalOverflow() const { return m_horizontal; }
    void setHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode verticalOverflow() const { return m_vertical; }
    void setVerticalOverflow(VerticalWrapMode mode);
    /// A multiple of the font's line height.
    float lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(float spacing);
    /// The size the text may shrink to so that its widest line fits the rectangle's width; 0 (the
    /// default) keeps the font size and wraps.
    float minFontSize() const { return m_minFontSize; }
    void setMinFontSize(float size);
    /// The font size the last layout used: the font size, or less where the text had to shrink.
    float shownFontSize() const { return m_shownFontSize; }

    /// The size the text wants: its widest line unwrapped, and its height when wrapped at `wrapWidth`.
    glm::vec2 preferredSize(float wrapWidth);
    /// How many lines the last layout drew.
    int lineCount() const { return m_lineCount; }

    TexturePtr texture() const override;

protected:
    /// Whether tags are read.
    virtual bool readsTags() const = 0;
    void populate(UiMesh& mesh, const Rect& rect) override;
    bool meshStale() const override;

private:
    struct Line {
        std::size_t begin = 0, end = 0;
        float width = 0.0f;
        float ascent = 0.0f;
        float height = 0.0f;
    };
    struct Laid {
        std::vector<StyledChar> chars;
        std::vector<GlyphCache::Glyph> glyphs;
        std::vector<float> advances;
        std::vector<Line> lines;
    };
    void layOut(Laid& out, float wrapWidth, bool wrap, float size);
    // The largest size from the font size down to the minimum at which the widest line fits `width`.
    float fittingSize(float width);
    GlyphCache* cache() const;
    int pixelSizeFor(float size) const;

    std::string m_text;
    std::string m_font;
    float m_fontSize = 32.0f;
    FontStyle m_fontStyle = FontStyle::Normal;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode m_horizontal = HorizontalWrapMode::Wrap;
    VerticalWrapMode m_vertical = VerticalWrapMode::Truncate;
    float m_lineSpacing = 1.0f;
    float m_minFontSize = 0.0f;
    float m_shownFontSize = 0.0f;
    std::uint64_t m_builtGeneration = 0;
    int m_lineCount = 0;
};

/// The plain text label.
class Text : public TextBase {
public:
    static void describe(TypeBuilder<Text>& type);

    /// Read tags as RichText does.
    bool supportRichText = false;

protected:
    bool readsTags() const override { return supportRichText; }
};

/// The rich text label: colour, size and bold tags.
class RichText : public TextBase {
public:
    /// The name a new rich text label's object gets in composite controls.
    static constexpr std::string_view kDefaultObjectName = "Text (Rich)";

protected:
    bool readsTags() const override { return true; }
};

} // namespace engine

GROVE_UI_ENUM_NAMES(engine::HorizontalWrapMode, "Wrap", "Overflow")
GROVE_UI_ENUM_NAMES(engine::VerticalWrapMode, "Truncate", "Overflow")
GROVE_UI_ENUM_NAMES(engine::FontStyle, "Normal", "Bold")
