/*
 * Turns a label's UTF-8 string into textured glyph quads. The string is first split into
 * characters that each carry their own style, layOut then fetches a glyph for each and cuts the
 * run into lines, and populate aligns those lines in the rectangle and adds the quads. Measuring
 * and shrinking to fit go through the same layOut, so their widths agree with what is drawn.
 * Layout works in canvas units and the glyph cache in window pixels, with canvasScale() converting
 * between them. A built mesh is good only for the atlas generation that populate recorded, which
 * meshStale compares with the current one.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/TypeRegistry.h"
#include "engine/render/Font.h"

namespace engine {
namespace {

// Names match exactly and in lower case; anything else is tried as a hex colour. `out` is left
// alone when both fail.
bool namedColor(std::string_view name, Color& out)
{
    static const std::pair<std::string_view, Color> kNames[] = {
        {"red", {1, 0, 0, 1}},        {"green", {0, 0.5f, 0, 1}},      {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},         {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"cyan", {0, 1, 1, 1}},       {"magenta", {1, 0, 1, 1}},
    };
    for (const auto& [n, c] : kNames)
        if (n == name) {
            out = c;
            return true;
        }
    return Color::parseHex(name, out);
}

// Non-ASCII characters become '?', which occurs in no known tag, so such a body cannot be mistaken
// for one.
std::string narrow(const std::u32string& s)
{
    std::string out;
    for (char32_t c : s)
        out += c < 128 ? char(c) : '?';
    return out;
}

// A complete style rather than a change to one, so popping an entry is enough to restore what was
// in force before the tag.
struct Style {
    float size;
    bool bold;
    bool colored;
    Color color;
};

// Tries to read a tag at `i` (the '<'); on success applies it to `stack` and returns the index after '>'.
std::size_t readTag(const std::vector<char32_t>& cps, std::size_t i, std::vector<Style>& stack,
                    std::vector<char>& kinds)
{
    // The search for '>' gives up at another '<' or 40 characters past `i`, so a stray '<' costs a
    // short scan rather than one to the end of the text. A result of 0 means "not a tag"; it
    // cannot be a real index, since success returns at least 2.
    std::size_t close = i + 1;
    while (close < cps.size() && cps[close] != '>' && cps[close] != '<' && close - i < 40)
        ++close;
    if (close >= cps.size() || cps[close] != '>')
        return 0;
    std::string body = narrow(std::u32string(cps.begin() + std::ptrdiff_t(i) + 1, cps.begin() + std::ptrdiff_t(close)));
    // `kinds` holds one letter per open tag and `stack` has one more entry, the base style. A
    // closing tag counts only if it matches the innermost open one: in "<b><color=red>x</b>" the
    // "</b>" stays as text.
    auto pop = [&](char kind) {
        if (kinds.empty() || kinds.back() != kind)
            return false;
        kinds.pop_back();
        stack.pop_back();
        return true;
    };
    // Starts from the current style, so nested tags add up: a colour inside <b> stays bold.
    // Working on a copy also means a rejected value leaves both stacks untouched.
    Style next = stack.back();
    if (body == "b") {
        next.bold = true;
        kinds.push_back('b');
    } else if (body == "/b") {
        return pop('b') ? close + 1 : 0;
    } else if (body == "/color") {
        return pop('c') ? close + 1 : 0;
    } else if (body == "/size") {
        return pop('s') ? close + 1 : 0;
    } else if (body.rfind("color=", 0) == 0) {
        std::string value = body.substr(6);
        // An opening quote drops the first and last characters, so color="red" and color=red read
        // the same.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
            value = value.substr(1, value.size() - 2);
        if (!namedColor(value, next.color))
            return 0;
        next.colored = true;
        kinds.push_back('c');
    } else if (body.rfind("size=", 0) == 0) {
        char* end = nullptr;
        float s = std::strtof(body.c_str() + 5, &end);
        // The number must run to the end of the body and be positive: "size=12" passes,
        // "size=12px" and "size=" do not.
        if (!end || *end != '\0' || s <= 0.0f)
            return 0;
        next.size = s;
        kinds.push_back('s');
    } else {
        return 0;
    }
    stack.push_back(next);
    return close + 1;
}

bool isWide(char32_t c)
{
    // From the CJK radicals upward, except the halfwidth katakana forms. There is no upper bound,
    // so emoji such as U+1F600 also allow a break before them.
    return c >= 0x2E80 && !(c >= 0xFF61 && c <= 0xFF9F);
}

// Characters that must not begin a line (closing punctuation).
bool noBreakBefore(char32_t c)
{
    static const char32_t kClosing[] = U"，。、；：？！）」』】》〉’”…,.;:?!)]}%";
    // The end is pulled in by one to leave out the literal's terminating zero.
    return std::find(std::begin(kClosing), std::end(kClosing) - 1, c) != std::end(kClosing) - 1;
}

} // namespace

std::vector<StyledChar> parseStyledText(std::string_view text, float size, bool bold, bool tags)
{
    std::vector<char32_t> cps = decodeUtf8(text);
    std::vector<StyledChar> out;
    out.reserve(cps.size());
    // The base style is never popped, because pop needs an open tag in `kinds`; back() is
    // therefore valid throughout.
    std::vector<Style> stack{{size, bold, false, Color{}}};
    std::vector<char> kinds;
    for (std::size_t i = 0; i < cps.size();) {
        // When no tag is recognised the '<' falls through and is kept as an ordinary character,
        // and reading resumes just after it.
        if (tags && cps[i] == '<')
            if (std::size_t after = readTag(cps, i, stack, kinds)) {
                i = after;
                continue;
            }
        const Style& s = stack.back();
        out.push_back({cps[i], s.size, s.bold, s.colored, s.color});
        ++i;
    }
    return out;
}

std::string stripTags(std::string_view text)
{
    std::string out;
    // Only the code points are used, so the size and weight passed here do not matter. Each one is
    // encoded back to UTF-8: U+00E9 becomes the bytes C3 A9.
    for (const StyledChar& c : parseStyledText(text, 1.0f, false, true)) {
        char32_t cp = c.codepoint;
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

void TextBase::setText(const std::string& v)
{
    setField(m_text, v);
}
void TextBase::setFont(const std::string& v)
{
    setField(m_font, v);
}
void TextBase::setFontSize(float v)
{
    setField(m_fontSize, v);
}
void TextBase::setFontStyle(FontStyle v)
{
    setField(m_fontStyle, v);
}
void TextBase::setAlignment(TextAnchor v)
{
    setField(m_alignment, v);
}
void TextBase::setHorizontalOverflow(HorizontalWrapMode v)
{
    setField(m_horizontal, v);
}
void TextBase::setVerticalOverflow(VerticalWrapMode v)
{
    setField(m_vertical, v);
}
void TextBase::setMinFontSize(float v)
{
    setField(m_minFontSize, v);
}
void TextBase::setLineSpacing(float v)
{
    setField(m_lineSpacing, v);
}

GlyphCache* TextBase::cache() const
{
    // Looked up by name on each call, so a changed font takes effect at once. Callers handle a
    // null result.
    return GlyphCache::get(m_font);
}

TexturePtr TextBase::texture() const
{
    GlyphCache* c = cache();
    return c ? c->texture() : whiteTexture();
}

bool TextBase::meshStale() const
{
    // Glyph uvs point into the atlas, so a new generation makes the built quads wrong even though
    // no property changed. Without a cache nothing counts as stale.
    GlyphCache* c = cache();
    return c && c->generation() != m_builtGeneration;
}

int TextBase::pixelSizeFor(float size) const
{
    // Rendered at the window's scale so glyphs map one texel to one pixel.
    return std::clamp(int(std::lround(size * canvasScale())), 1, 512);
}

// Fills `out` with arrays that run parallel to the characters, plus the lines as half-open index
// ranges. With no font the lines stay empty. `wrapWidth` is ignored unless `wrap` is set; newlines
// split lines either way.
void TextBase::layOut(Laid& out, float wrapWidth, bool wrap, float fontSize)
{
    GlyphCache* c = cache();
    out.chars = parseStyledText(m_text, fontSize, m_fontStyle == FontStyle::Bold, readsTags());
    out.glyphs.assign(out.chars.size(), {});
    out.advances.assign(out.chars.size(), 0.0f);
    out.lines.clear();
    if (!c)
        return;
    float scale = canvasScale();
    for (std::size_t i = 0; i < out.chars.size(); ++i) {
        const StyledChar& ch = out.chars[i];
        // A newline keeps an empty glyph and zero advance, so the indices of the arrays still
        // match.
        if (ch.codepoint == '\n')
            continue;
        out.glyphs[i] = c->glyph(ch.codepoint, pixelSizeFor(ch.size), ch.bold);
        out.advances[i] = out.glyphs[i].advance / scale;
    }
    auto finish = [&](std::size_t begin, std::size_t end) {
        Line line{begin, end, 0.0f, 0.0f, 0.0f};
        // Trailing spaces take no room at the end of a line.
        std::size_t visibleEnd = end;
        while (visibleEnd > begin && out.chars[visibleEnd - 1].codepoint == ' ')
            --visibleEnd;
        for (std::size_t i = begin; i < visibleEnd; ++i)
            line.width += out.advances[i];
        // The base size is the floor for a line's height: with a base of 32, a <size=48> word
        // makes its line taller, but a <size=16> word does not make it shorter.
        float size = fontSize;
        for (std::size_t i = begin; i < end; ++i)
            size = std::max(size, out.chars[i].size);
        // A blank line has no characters of its own, so it takes the size of the newline before
        // it.
        if (begin == end && begin > 0)
            size = out.chars[begin - 1].size;
        FontMetrics m = c->metrics(pixelSizeFor(size));
        line.ascent = m.ascender / scale;
        // Spacing scales the height but not the ascent; populate relies on this when it places the
        // baseline.
        line.height = m.lineHeight / scale * m_lineSpacing;
        out.lines.push_back(line);
    };
    std::size_t lineStart = 0, lastBreak = 0;
    float width = 0.0f;
    for (std::size_t i = 0; i < out.chars.size(); ++i) {
        char32_t cp = out.chars[i].codepoint;
        if (cp == '\n') {
            finish(lineStart, i);
            lineStart = i + 1;
            lastBreak = lineStart;
            width = 0.0f;
            continue;
        }
        // A line may break before a wide character or after a space, never before closing punctuation.
        if (i > lineStart && !noBreakBefore(cp) && (isWide(cp) || out.chars[i - 1].codepoint == ' '))
            lastBreak = i;
        // A space never forces a wrap, so it may hang past the edge, where finish leaves it out of
        // the width. Requiring i > lineStart puts at least one character on each line, however
        // narrow the rectangle.
        if (wrap && cp != ' ' && width + out.advances[i] > wrapWidth + 0.01f && i > lineStart) {
            // Goes back to the last allowed break, or splits right before `i` if the line has
            // none. With advances of 10 and a width of 50, "abc defg" overflows at 'e': the line
            // ends after the space, and the new one starts with 'd' already measured as 10.
            std::size_t at = lastBreak > lineStart ? lastBreak : i;
            finish(lineStart, at);
            lineStart = at;
            lastBreak = at;
            width = 0.0f;
            for (std::size_t k = at; k < i; ++k)
                width += out.advances[k];
        }
        width += out.advances[i];
    }
    // Runs even for empty text, which therefore measures one line high.
    finish(lineStart, out.chars.size());
}

float TextBase::fittingSize(float width)
{
    // Measured without wrapping, so only newlines separate the lines.
    auto widest = [this](float size) {
        Laid laid;
        layOut(laid, 0.0f, false, size);
        float w = 0.0f;
        for (const Line& l : laid.lines)
            w = std::max(w, l.width);
        return w;
    };
    float size = m_fontSize;
    float w = widest(size);
    // A zero width (no font or nothing visible) also returns here, before the division by w below.
    if (w <= width + 0.01f || w <= 0.0f)
        return size;
    // Widths grow nearly in proportion to the size; whole sizes keep the glyph cache small.
    size = std::max(m_minFontSize, std::floor(m_fontSize * width / w));
    // The estimate can still be too wide, for one because text in a size tag does not shrink with
    // the base size. A size of 40 that measures 250 for a width of 200 starts at 32 and steps down
    // by 1. At the minimum it stops, whether or not the text fits.
    while (size > m_minFontSize && widest(size) > width + 0.01f)
        size = std::max(m_minFontSize, size - 1.0f);
    return size;
}

glm::vec2 TextBase::preferredSize(float wrapWidth)
{
    Laid unwrapped;
    layOut(unwrapped, 0.0f, false, m_fontSize);
    glm::vec2 size(0.0f);
    for (const Line& l : unwrapped.lines)
        size.x = std::max(size.x, l.width);
    Laid wrapped;
    // In Overflow mode, or with no positive width, the height comes from the unwrapped lines. Both
    // measurements use the full font size, not the shrunken one.
    bool wrap = m_horizontal == HorizontalWrapMode::Wrap && wrapWidth > 0.0f;
    if (wrap)
        layOut(wrapped, wrapWidth, true, m_fontSize);
    for (const Line& l : (wrap ? wrapped : unwrapped).lines)
        size.y += l.height;
    return size;
}

void TextBase::populate(UiMesh& mesh, const Rect& rect)
{
    GlyphCache* c = cache();
    m_lineCount = 0;
    if (!c || m_text.empty()) {
        // Recorded for empty text too, so that meshStale does not keep reporting a label with
        // nothing to draw.
        m_builtGeneration = c ? c->generation() : 0;
        return;
    }
    Laid laid;
    m_shownFontSize = m_minFontSize > 0.0f ? fittingSize(rect.width) : m_fontSize;
    // A glyph may grow (or restart) the atlas midway; lay out again so every uv refers to the final atlas.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // An unchanged generation means that every glyph of this pass lies in the current atlas.
        // The second pass usually finds its glyphs cached; the limit of three bounds the work.
        std::uint64_t before = c->generation();
        layOut(laid, rect.width, m_horizontal == HorizontalWrapMode::Wrap, m_shownFontSize);
        if (c->generation() == before)
            break;
    }
    m_builtGeneration = c->generation();

    std::size_t shown = laid.lines.size();
    // Drops the lines that do not fit, with half a unit of slack, but always keeps the first. For
    // a height of 70 and lines of 30, the third reaches 90, so two are shown.
    if (m_vertical == VerticalWrapMode::Truncate) {
        float h = 0.0f;
        for (std::size_t i = 0; i < laid.lines.size(); ++i) {
            h += laid.lines[i].height;
            if (h > rect.height + 0.5f && i > 0) {
                shown = i;
                break;
            }
        }
    }
    // Only the shown lines count, so a truncated block is aligned by what remains of it.
    float total = 0.0f;
    for (std::size_t i = 0; i < shown; ++i)
        total += laid.lines[i].height;
    glm::vec2 align = anchorFractions(m_alignment);
    float scale = canvasScale();
    // Read after the layout passes, since they may have changed the atlas size.
    glm::vec2 atlas = glm::vec2(c->atlasSize());
    // y points up. With a height of 100, a total of 60 and middle alignment, the top lies 80 above
    // the rectangle's lower edge, leaving 20 free on both sides.
    float top = rect.y + rect.height - (rect.height - total) * (1.0f - align.y);
    glm::vec4 base = color().vec();
    for (std::size_t li = 0; li < shown; ++li) {
        const Line& line = laid.lines[li];
        // Half of the extra spacing goes above the text: a natural height of 30 at spacing 1.5
        // gives 45, so the baseline drops by 7.5.
        float baseline = top - line.ascent - (line.height - line.height / m_lineSpacing) * 0.5f;
        float x = rect.x + (rect.width - line.width) * align.x;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const GlyphCache::Glyph& g = laid.glyphs[i];
            // Glyphs without pixels, such as spaces, add no quad but still advance x.
            if (g.width > 0 && g.height > 0) {
                // Snap each glyph's corner to a whole window pixel so it stays crisp.
                glm::vec2 lo(std::round((x + g.bearingX / scale) * scale) / scale,
                             std::round((baseline + (g.bearingY - float(g.height)) / scale) * scale) / scale);
                glm::vec2 hi = lo + glm::vec2(g.width, g.height) / scale;
                glm::vec2 uvLo = glm::vec2(g.x, g.y) / atlas;
                glm::vec2 uvHi = glm::vec2(g.x + g.width, g.y + g.height) / atlas;
                const StyledChar& ch = laid.chars[i];
                // A tag replaces the label's colour but multiplies its alpha, so fading the label
                // fades tagged words as well.
                glm::vec4 col = ch.colored ? glm::vec4(ch.color.r, ch.color.g, ch.color.b, ch.color.a * base.a) : base;
                mesh.addQuad(lo, hi, uvLo, uvHi, col);
            }
            // x itself is not rounded, so the snapping of single glyphs does not add up along the
            // line.
            x += laid.advances[i];
        }
        top -= line.height;
    }
    m_lineCount = int(shown);
}

void TextBase::describe(TypeBuilder<TextBase>& type)
{
    // Registers the setters rather than the members, so template values take the same route as
    // calls from code.
    type.base<Graphic>()
        .property("text", &TextBase::setText)
        .property("font", &TextBase::setFont)
        .property("fontSize", &TextBase::setFontSize)
        .property("fontStyle", &TextBase::setFontStyle)
        .property("alignment", &TextBase::setAlignment)
        .property("horizontalOverflow", &TextBase::setHorizontalOverflow)
        .property("verticalOverflow", &TextBase::setVerticalOverflow)
        .property("lineSpacing", &TextBase::setLineSpacing)
        .property("minFontSize", &TextBase::setMinFontSize);
}

void Text::describe(TypeBuilder<Text>& type)
{
    type.base<TextBase>().field("supportRichText", &Text::supportRichText);
}

} // namespace engine
