// The shipped font is cut down to the characters of the game's texts at build time; every text the
// program ships (the data folder's files, the packages' assets, the code's caption table) must draw,
// and the code shows no text from outside the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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

// A string literal holding more than ASCII, and the line it starts on.
struct WideLiteral {
    int line;
    std::string text;
};

// The string literals of C++ `source` that hold more than ASCII, outside comments and character
// literals, on lines that log or check nothing (log lines are read, never drawn).
std::vector<WideLiteral> wideLiterals(std::string_view source)
{
    std::vector<WideLiteral> found;
    int line = 1;
    std::size_t lineStart = 0;
    auto skipQuoted = [&](std::size_t i, char quote) {
        for (++i; i < source.size() && source[i] != quote; ++i)
            if (source[i] == '\\')
                ++i;
        return i;
    };
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '\n') {
            ++line;
            lineStart = i + 1;
        } else if (source.substr(i, 2) == "//") {
            i = std::min(source.find('\n', i), source.size()) - 1;
        } else if (source.substr(i, 2) == "/*") {
            const std::size_t end = std::min(source.find("*/", i), source.size());
            line += int(std::count(source.begin() + i, source.begin() + end, '\n'));
            i = end + 1;
        } else if (c == '\'') {
            // A digit separator (10'000) opens no character literal.
            const bool separates = i > 0 && i + 1 < source.size() && std::isxdigit((unsigned char)source[i - 1]) &&
                                   std::isxdigit((unsigned char)source[i + 1]);
            if (!separates)
                i = skipQuoted(i, '\'');
        } else if (c == '"') {
            const std::size_t end = skipQuoted(i, '"');
            const std::string_view text = source.substr(i + 1, end - i - 1);
            const std::string_view lineText = source.substr(lineStart, source.find('\n', lineStart) - lineStart);
            const bool logs = lineText.find("Log::") != std::string_view::npos ||
                              lineText.find("GROVE_CHECK") != std::string_view::npos;
            if (!logs && std::any_of(text.begin(), text.end(), [](char b) { return (unsigned char)b >= 0x80; }))
                found.push_back({line, std::string(text)});
            i = end;
        }
    }
    return found;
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
    findMissing(*font, readFile(std::filesystem::path(GROVE_SOURCE_DIR) / "game/Captions.h"), "game/Captions.h",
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

TEST(FontSubset, WideLiteralsAreFoundInCodeButNotInCommentsOrLogLines)
{
    struct Case {
        const char* source;
        std::vector<int> lines;
    };
    for (const Case& c : {
             Case{"txt->setText(\"开始\");", {1}},
             Case{"f(\"a\\\"b\", '\"');\nf(\"开始\");", {2}},
             Case{"// f(\"开始\");\n/* \"开始\"\n */ f(\"ok\");", {}},
             Case{"engine::Log::info(\"开始\");", {}},
             Case{"GROVE_CHECK_OR_RETURN(ok, nullptr, \"开始\");", {}},
             Case{"f(\"plain\"); // \"开始\"\ng(\"·\");", {2}},
             Case{"f(10'000'000'000'000'000, \"万\");", {1}},
         }) {
        std::vector<int> lines;
        for (const WideLiteral& literal : wideLiterals(c.source))
            lines.push_back(literal.line);
        EXPECT_EQ(lines, c.lines) << c.source;
    }
}

// A text written in place in the code would be left out of the font: every one lives in the caption
// table, which the font cutter reads.
TEST(FontSubset, GameCodeShowsOnlyTextsOfTheCaptionTable)
{
    const std::filesystem::path game = std::filesystem::path(GROVE_SOURCE_DIR) / "game";
    std::string outside;
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(game)) {
        const std::string where = entry.path().lexically_relative(GROVE_SOURCE_DIR).string();
        const std::string suffix = entry.path().extension().string();
        // The export's column names and endings are written to a file a spreadsheet draws, not us.
        if (!entry.is_regular_file() || (suffix != ".cpp" && suffix != ".h") || where == "game/Captions.h" ||
            where == "game/Data/FocusCsv.cpp")
            continue;
        ++files;
        for (const WideLiteral& literal : wideLiterals(readFile(entry.path())))
            outside += "\n  " + where + ":" + std::to_string(literal.line) + " \"" + literal.text + "\"";
    }
    ASSERT_GT(files, 0u);
    EXPECT_TRUE(outside.empty()) << "texts outside game/Captions.h:" << outside;
}
