/*
 * Tests the way from text to picture: decoding UTF-8, finding and opening a font, and building the
 * textured quad that shows a label. Decoding is checked alone on good and broken bytes. The font
 * tests point the process-wide font folder at a temporary one, so that lookups fail in known ways,
 * and put the setting back afterwards. The label test needs a real font and is skipped where none
 * can be opened.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "support/LogCapture.h"
#include "support/WorldFixture.h"

using namespace engine;

TEST(Utf8, DecodesCodePointsAndReplacesMalformedBytes)
{
    struct Case {
        std::string text;
        std::u32string expected;
    };
    // Malformed input gives one U+FFFD for each byte that fits no sequence: the cut-off pair E4 B8
    // yields two, and E4 before "a" yields one and keeps the letter. The literals are split
    // because a following "a" or "b" would be read as a further hex digit of the escape.
    const Case cases[] = {
        {"Ab", U"Ab"},
        {"专注", U"专注"},
        {"\xF0\x9F\x8C\xB2", U"\U0001F332"},
        {"a\xFF"
         "b",
         U"a\uFFFDb"},
        {"\xE4\xB8", U"\uFFFD\uFFFD"},
        {"\xE4"
         "a",
         U"\uFFFDa"},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> got = decodeUtf8(c.text);
        EXPECT_EQ(std::u32string(got.begin(), got.end()), c.expected) << c.text;
    }
}

// A font folder of the test's own, holding a file that only looks like a font.
class FontFolderTest : public testsupport::WorldFixture {
protected:
    // Broken.ttf exists but holds plain text, so a lookup gets past the search for a file and
    // fails on opening it, which is a different error from a missing file.
    FontFolderTest()
    {
        std::filesystem::create_directories(m_folder);
        std::ofstream(m_folder / "Broken.ttf") << "not a font";
        Font::setFolder(m_folder);
    }
    ~FontFolderTest() override
    {
        // The folder is static state that outlives the fixture, so it is reset before the
        // directory goes; tests that run later in this process would otherwise search a deleted
        // path.
        Font::setFolder({});
        std::filesystem::remove_all(m_folder);
    }
    // The process id keeps test processes that run side by side out of each other's folder.
    const std::filesystem::path m_folder =
        std::filesystem::temp_directory_path() / ("grove-fonts-" + std::to_string(::getpid()));
};

TEST_F(FontFolderTest, AFontThatCannotBeOpenedIsAClearErrorNamingItAndTheFolder)
{
    struct Case {
        const char* name;
        std::vector<std::string> saying; // what the error must say
    };
    // A bare name is tried with each known extension, a name with an extension is looked up as it
    // stands, and a name holding a path is turned down. The last case asks for the rule in the
    // message, not for a search result.
    const Case cases[] = {
        {"NoSuchFont", {"font \"NoSuchFont\"", "no NoSuchFont.otf, .ttc or .ttf in", "grove-fonts-"}},
        {"NoSuchFont.ttf", {"no file NoSuchFont.ttf in", "grove-fonts-"}},
        {"Broken", {"font \"Broken\"", "cannot open face 0", "Broken.ttf"}},
        {"../Fonts/NotoSansCJK-Regular", {"by its file name in the font folder"}},
    };
    for (const Case& c : cases) {
        auto found = Font::find(c.name);
        ASSERT_FALSE(found.ok()) << c.name;
        for (const std::string& part : c.saying)
            EXPECT_NE(found.error().find(part), std::string::npos) << c.name << ": " << found.error();
    }
}

TEST_F(FontFolderTest, AMissingFontIsLoggedOnceAndTheDefaultFallsBackToTheBuildsCollection)
{
    // Must exist before the first lookup, since the error is reported on that one and the second
    // call stays silent.
    testsupport::LogCapture log;
    EXPECT_EQ(Font::get("NoSuchFont"), nullptr);
    EXPECT_EQ(Font::get("NoSuchFont"), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error), 1) << "reported once, not on every text that asks";
    EXPECT_TRUE(log.contains(LogLevel::Error, "no NoSuchFont.otf, .ttc or .ttf"));

    std::shared_ptr<Font> font = Font::get();
    ASSERT_NE(font, nullptr) << "the shipped cut is missing here; the collection it was cut from stands in";
    EXPECT_TRUE(font->hasGlyph(U'专'));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "using "));
    // Compares pointers: asking without a name and by the default name has to give the same
    // object.
    EXPECT_EQ(Font::get(Font::kDefaultName), font) << "one open face, shared";
}

class TextMeshTest : public testsupport::WorldFixture {};

TEST_F(TextMeshTest, BuildsATexturedQuadSizedByItsTextAndRebuildsOnChange)
{
    if (!Font::get())
        GTEST_SKIP() << "the Noto Sans CJK font is not installed";
    auto* go = GameObject::Create("Label");
    auto* text = go->AddComponent<TextMesh>();
    text->setText("专注 25:00");
    auto* renderer = go->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer);
    Mesh* mesh = renderer->mesh();
    ASSERT_TRUE(mesh);
    // Two triangles however many characters there are: the text is painted into one texture, not
    // built glyph by glyph.
    EXPECT_EQ(mesh->triangleCount(), 2u);
    glm::vec2 one = text->size();
    EXPECT_NEAR(one.y, 1.0f, 1e-4f);
    EXPECT_GT(one.x, 3.0f);

    const Material* material = renderer->material();
    ASSERT_TRUE(material->texture);
    EXPECT_TRUE(material->transparent);
    int inked = 0;
    // Starts at 3 and steps by 4 to read just the alpha byte of each RGBA pixel, and adds 1 for
    // each that is more than half opaque. A blank texture would leave the count at 0.
    for (std::size_t i = 3; i < material->texture->pixels().size(); i += 4)
        inked += material->texture->pixels()[i] > 128;
    EXPECT_GT(inked, 100);

    // The version tells whether the geometry was renewed in the same Mesh object. Height is one
    // unit per line, so the added line takes it from 1 to 2.
    std::uint64_t version = mesh->version();
    text->setText("专注 25:00\n休息");
    EXPECT_GT(mesh->version(), version);
    EXPECT_NEAR(text->size().y, 2.0f, 1e-4f);
}
