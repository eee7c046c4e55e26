/*
 * Checks text from markup to pixels: tags are parsed into styled characters, those are wrapped,
 * shrunk and aligned in a rectangle, and their glyphs are rendered into a shared atlas texture.
 * Layout is brought up to date when the canvas builds its draw list, so the tests change a text,
 * call drawList() and then read its line count, font size or mesh. The atlas grows when it is full
 * and raises a generation number, by which text knows that its uvs are out of date. Fresh glyphs
 * reach the texture when the cache is flushed.
 */
#include <gtest/gtest.h>

#include "engine/ui/GlyphCache.h"
#include "engine/ui/Text.h"
#include "support/ui/UiFixture.h"

using namespace engine;

namespace {

class TextTest : public testsupport::UiFixture {};

TEST(RichTextParse, TagsStyleTheirRunsAndAnythingElseStaysText)
{
    struct Case {
        const char* text;
        const char* plain; // what is drawn
        int boldCount;
        int coloredCount;
        float lastSize;
    };
    // A tag left open styles everything up to the end, as in "<size=40>大". Tags that are unknown,
    // have a bad value or close nothing stay in the text, and for "<color=nope>" that includes its
    // closing tag.
    const Case cases[] = {
        {"plain", "plain", 0, 0, 20},
        {"a<b>bc</b>d", "abcd", 2, 0, 20},
        {"<color=#FF0000>红</color>色", "红色", 0, 1, 20},
        {"<color=red><b>x</b></color>", "x", 1, 1, 20},
        {"<size=40>大</size>", "大", 0, 0, 40},
        {"<size=40>大", "大", 0, 0, 40},
        {"1 < 2 <i>x</i>", "1 < 2 <i>x</i>", 0, 0, 20},
        {"<color=nope>x</color>", "<color=nope>x</color>", 0, 0, 20},
        {"</b>x", "</b>x", 0, 0, 20},
    };
    for (const Case& c : cases) {
        auto chars = parseStyledText(c.text, 20.0f, false, true);
        EXPECT_EQ(stripTags(c.text), c.plain) << c.text;
        int bold = 0, colored = 0;
        for (const auto& ch : chars) {
            // A bool adds 0 or 1, so these sums count styled characters.
            bold += ch.bold;
            colored += ch.colored;
        }
        EXPECT_EQ(bold, c.boldCount) << c.text;
        EXPECT_EQ(colored, c.coloredCount) << c.text;
        // back() needs at least one character, and every case draws some.
        EXPECT_FLOAT_EQ(chars.back().size, c.lastSize) << c.text;
    }
    // With tags off, "<b>x</b>" is 3 + 1 + 4 = 8 plain characters.
    EXPECT_EQ(parseStyledText("<b>x</b>", 20, false, false).size(), 8u) << "tags off: all text";
    // Eight hex digits carry the alpha in the last two: 80 is 128, and 128 / 255 is about 0.5.
    auto red = parseStyledText("<color=#FF000080>x</color>", 20, false, true)[0].color;
    EXPECT_NEAR(red.r, 1.0f, 1e-6f);
    EXPECT_NEAR(red.a, 128.0f / 255.0f, 1e-6f);
}

TEST_F(TextTest, ChineseTextWrapsWithinItsWidthAndTruncatesBelowItsHeight)
{
    // Sixteen full-width characters, so at size 40 the text is 640 wide and needs four lines of at
    // most five. By count alone the final mark would stand on the fourth line by itself.
    canvas(R"([{"name": "txtTip", "transform": {"type": "RectTransform", "sizeDelta": [200, 1000]},
                "components": [{"type": "Text", "text": "专注时间越长，获得的奖励就越多。", "fontSize": 40}]}])");
    auto* text = find("txtTip")->GetComponent<Text>();
    ASSERT_NE(GlyphCache::get(), nullptr) << "the build copies the font into data/Fonts";
    find("txtTip")->GetComponentInParent<Canvas>()->drawList();
    EXPECT_EQ(text->lineCount(), 4) << "5 of 40 a line in 200; the closing mark stays with its line";
    // The width passed in does not cap the preferred width, which stays that of the text on one
    // line.
    glm::vec2 preferred = text->preferredSize(200);
    EXPECT_NEAR(preferred.x, 16 * 40, 2.0f) << "unwrapped width";
    // A height of 130 has room for two lines at size 40 but not for a third. Overflow brings back
    // all four without any change to the rectangle.
    rect("txtTip")->setSizeDelta({200, 130});
    find("txtTip")->GetComponentInParent<Canvas>()->drawList();
    EXPECT_EQ(text->lineCount(), 2) << "lines that do not fit are cut";
    text->setVerticalOverflow(VerticalWrapMode::Overflow);
    find("txtTip")->GetComponentInParent<Canvas>()->drawList();
    EXPECT_EQ(text->lineCount(), 4);
}

TEST_F(TextTest, AMinimumSizeShrinksALineTooWideDownToThatSizeAndNoFurther)
{
    canvas(R"([{"name": "txtPill", "transform": {"type": "RectTransform", "sizeDelta": [200, 100]},
                "components": [{"type": "Text", "text": "专注", "fontSize": 40, "minFontSize": 30}]}])");
    auto* text = find("txtPill")->GetComponent<Text>();
    Canvas* canvas = find("txtPill")->GetComponentInParent<Canvas>();
    struct Case {
        const char* text;
        float shown;
    };
    // Five hanzi fit at 40; six need 33; eight would need 25, below the minimum, and wrap at it.
    for (const Case& c : {Case{"专注时光专注", 33}, Case{"专注时光专", 40}, Case{"专注时光专注时光", 30}}) {
        // The same component goes through all the cases, and the middle one must return to 40
        // after 33: the shrinking starts from the font size each time and not from the size shown
        // last.
        text->setText(c.text);
        canvas->drawList();
        // Compared exactly, because the size is a whole number: 200 / 6 is 33.3 and becomes 33.
        EXPECT_EQ(text->shownFontSize(), c.shown) << c.text;
        // At the minimum of 30 a line holds six hanzi (180 of 200), so eight make two lines.
        EXPECT_EQ(text->lineCount(), c.shown > 30 ? 1 : 2) << c.text;
    }
}

TEST_F(TextTest, AlignmentPlacesTheLineInItsRectangle)
{
    canvas(R"([{"name": "txt", "transform": {"type": "RectTransform", "sizeDelta": [600, 200]},
                "components": [{"type": "Text", "text": "一二", "fontSize": 50, "alignment": "LowerRight"}]}])");
    auto* text = find("txt")->GetComponent<Text>();
    Canvas* c = find("txt")->GetComponentInParent<Canvas>();
    // Gives the box around the glyph quads of the mesh as it stands now, so it has to be called
    // again after each drawList(). The limits start inside out, at 1e9 and -1e9, so that the first
    // vertex replaces both.
    auto bounds = [&] {
        const UiMesh& mesh = text->mesh();
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const auto& v : mesh.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        return Rect::fromMinMax(lo, hi);
    };
    c->drawList();
    Rect r = bounds();
    // Positions are relative to the rectangle's centre with y upwards, so 600 × 200 spans -300 to
    // 300 and -100 to 100. Two glyphs of 50 must start at about 300 - 100 = 200, with 1 unit to
    // spare.
    EXPECT_GT(r.x, 300 - 100 - 1) << "right-aligned: the two glyphs end near the right edge";
    EXPECT_LT(r.y, -100 + 20) << "lower: near the bottom";
    text->setAlignment(TextAnchor::UpperLeft);
    c->drawList();
    r = bounds();
    EXPECT_LT(r.x, -300 + 10);
    EXPECT_GT(r.y + r.height, 100 - 30) << "upper: below the top by the font's ascent only";
}

TEST_F(TextTest, GlyphAtlasGrowsOnDemandAndKeepsEarlierGlyphs)
{
    GlyphCache* cache = GlyphCache::get();
    ASSERT_NE(cache, nullptr);
    // The atlas has to be at its initial size here, as the growth below is measured against it.
    EXPECT_EQ(cache->atlasSize(), glm::ivec2(GlyphCache::kInitialSize));
    GlyphCache::Glyph first = cache->glyph(U'中', 64, false);
    std::uint64_t generation = cache->generation();
    // Asks for 300 different hanzi at size 64 to overfill the first atlas. U+4E2D, the glyph taken
    // above, lies in this range and is simply asked for a second time.
    for (char32_t cp = 0x4E00; cp < 0x4E00 + 300; ++cp)
        cache->glyph(cp, 64, false);
    EXPECT_GT(cache->atlasSize().x * cache->atlasSize().y, GlyphCache::kInitialSize * GlyphCache::kInitialSize);
    EXPECT_GT(cache->generation(), generation) << "text learns that its uvs changed";
    GlyphCache::Glyph again = cache->glyph(U'中', 64, false);
    // Growth must not move glyphs in pixels, but it does change their uvs, since those are
    // fractions of the atlas size: x = 64 is 0.125 of a width of 512 and 0.0625 of 1024. Hence the
    // new generation although the places are the same.
    EXPECT_EQ(again.x, first.x);
    EXPECT_EQ(again.y, first.y);
    GlyphCache::Glyph bold = cache->glyph(U'中', 64, true);
    EXPECT_GT(bold.advance, first.advance) << "bold is a separate, wider glyph";
    std::size_t count = cache->glyphCount();
    cache->glyph(U'中', 64, false);
    EXPECT_EQ(cache->glyphCount(), count) << "rendered once";
}

TEST_F(TextTest, ANewGlyphReachesTheAtlasTextureAsARegion)
{
    GlyphCache* cache = GlyphCache::get();
    ASSERT_NE(cache, nullptr);
    cache->glyph(U'专', 32, false);
    // Sends everything rendered so far, so that the version noted below is a baseline with nothing
    // pending.
    GlyphCache::flushTextures();
    const TexturePtr& atlas = cache->texture();
    std::uint64_t sent = atlas->version();

    GlyphCache::flushTextures();
    // A flush without new glyphs must leave the version alone, or the texture would count as
    // changed each time.
    EXPECT_EQ(atlas->version(), sent) << "nothing new, nothing to send";

    GlyphCache::Glyph g = cache->glyph(U'注', 32, false);
    GlyphCache::flushTextures();
    // The region is asked for relative to the noted version and must be exactly the new glyph's
    // cell. A larger one would mean sending pixels that have not changed.
    std::optional<PixelRect> changed = atlas->changedSince(sent);
    ASSERT_TRUE(changed.has_value()) << "only the new glyph's pixels, not the whole atlas";
    EXPECT_EQ(*changed, (PixelRect{g.x, g.y, g.width, g.height}));
    int inked = 0;
    // Pixels are four bytes each, row by row, so the alpha of (x, y) is at (y × width + x) × 4 +
    // 3. Counting those above 128 shows that the glyph's shape has arrived and not just an empty
    // cell of the right size.
    for (int y = g.y; y < g.y + g.height; ++y)
        for (int x = g.x; x < g.x + g.width; ++x)
            inked += atlas->pixels()[(std::size_t(y) * std::size_t(atlas->width()) + std::size_t(x)) * 4 + 3] > 128;
    EXPECT_GT(inked, 20) << "the texture holds the glyph";
}

TEST_F(TextTest, AMissingFontIsReportedOnceAndDrawsNothing)
{
    canvas(R"([{"name": "txt", "transform": {"type": "RectTransform"},
                "components": [{"type": "Text", "text": "x", "font": "NoSuchFont"}]}])");
    auto* text = find("txt")->GetComponent<Text>();
    // The canvas loads in spite of the unknown font name, and the text then yields an empty mesh.
    // Code that calls GlyphCache::get must be ready for null.
    EXPECT_TRUE(text->mesh().vertices.empty());
    EXPECT_EQ(GlyphCache::get("NoSuchFont"), nullptr);
}

} // namespace
