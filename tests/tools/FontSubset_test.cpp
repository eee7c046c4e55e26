// The shipped font is cut down to the characters of the game's texts at build time; every text the
// program ships (the data folder's files, the packages' assets, the strings in the code) must draw.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/assets/Package.h"
#include "engine/render/Font.h"
#include "support/ui/UiFixture.h" // builtDataFolder

namespace {

using engine::Font;

std::shared_ptr<Font> shippedFont()
{
    auto font = Font::open(testsupport::builtDataFolder() / "Fonts/NotoSansCJK-Regular.otf", 0);
    return font ? font.value() : nullptr;
}

std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The characters of `bytes` if they are UTF-8 text, else nothing (sounds, pictures).
std::optional<std::vector<char32_t>> textCharacters(std::string_view bytes)
{
    std::vector<char32_t> chars = engine::decodeUtf8(bytes);
    for (char32_t c : chars)
        if (c == U'\uFFFD' || c == 0)
            return std::nullopt;
    return chars;
}

// Each character the font cannot draw, with the first text it was found in.
using Missing = std::map<char32_t, std::string>;

void findMissing(const Font& font, std::string_view bytes, const std::string& where, Missing& missing)
{
    if (auto chars = textCharacters(bytes))
        for (char32_t c : *chars)
            if (c >= U' ' && !font.hasGlyph(c))
                missing.emplace(c, where);
}

std::string describe(const Missing& missing)
{
    std::string out;
    for (const auto& [c, where] : missing)
        out +=
            "\n  U+" + (std::ostringstream() << std::hex << std::uppercase << std::uint32_t(c)).str() + " in " + where;
    return out;
}

} // namespace

TEST(FontSubset, EveryShippedTextDrawsWithTheShippedFont)
{
    std::shared_ptr<Font> font = shippedFont();
    ASSERT_TRUE(font) << "the build writes the font into data/Fonts";
    Missing missing;
    std::size_t texts = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(testsupport::builtDataFolder())) {
        // The pages are drawn by the system browser with its own fonts, never with ours.
        const std::string folder = entry.path().parent_path().filename().string();
        if (!entry.is_regular_file() || folder == "Fonts" || folder == "Pages")
            continue;
        std::string where = entry.path().lexically_relative(testsupport::builtDataFolder()).string();
        if (auto package = engine::AssetPackage::open(entry.path(), where)) {
            for (const engine::PackageEntry& asset : package.value()->entries())
                if (auto bytes = package.value()->readBytes(asset)) {
                    std::string_view view(reinterpret_cast<const char*>(bytes.value().data()), bytes.value().size());
                    texts += textCharacters(view).has_value();
                    findMissing(*font, view, where + ":" + asset.name, missing);
                }
            continue;
        }
        std::string bytes = readFile(entry.path());
        texts += textCharacters(bytes).has_value();
        findMissing(*font, bytes, where, missing);
    }
    ASSERT_GT(texts, 0u) << "no text found in the data folder";
    for (const char* folder : {"game", "engine"})
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::filesystem::path(GROVE_SOURCE_DIR) / folder))
            if (entry.is_regular_file())
                findMissing(*font, readFile(entry.path()), entry.path().lexically_relative(GROVE_SOURCE_DIR).string(),
                            missing);
    EXPECT_TRUE(missing.empty()) << "characters outside the font's subset:" << describe(missing);
}

TEST(FontSubset, TheFontIsCutDownToTheGamesCharacters)
{
    std::shared_ptr<Font> font = shippedFont();
    ASSERT_TRUE(font);
    // Typed names and numbers draw; a character no text uses is left out.
    for (char32_t c : std::u32string(U"AZaz09 @~专注"))
        EXPECT_TRUE(font->hasGlyph(c)) << std::uint32_t(c);
    for (char32_t c : std::u32string(U"龘鬱"))
        EXPECT_FALSE(font->hasGlyph(c)) << std::uint32_t(c);
}
