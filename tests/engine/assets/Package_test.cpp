/*
 * Checks that assets packed by PackageWriter come back unchanged through AssetPackage, and that
 * damaged packages, bad asset names and impossible dependencies are refused with a useful message.
 * The package tests build one small sample in memory, alter it where needed, write it to a
 * temporary folder and open it from there. A shortened file or a changed header or index already
 * fails when the package is opened, while a changed byte inside an asset is found when that asset
 * is loaded. The name, writer and manifest tests work in memory alone.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/AssetName.h"
#include "engine/assets/Manifest.h"
#include "engine/assets/Package.h"
#include "engine/core/Template.h"
#include "support/TempDataFolders.h"

using namespace engine;

namespace {

// Copies the characters without a terminating zero, so "hello" becomes five bytes and an asset's
// size equals the length of its text.
std::vector<std::uint8_t> bytesOf(const std::string& s)
{
    return {s.begin(), s.end()};
}

// Every write goes to the same path and replaces what was there, so one test can try many damaged
// versions in turn. The temporary folders belong to the fixture and are set up anew for each test.
class PackageFile : public ::testing::Test {
protected:
    std::filesystem::path file() const { return m_dirs.app() / "pkg"; }
    void write(const std::vector<std::uint8_t>& bytes) const
    {
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before a test opens it.
        std::ofstream(file(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::vector<std::uint8_t> sample() const
    {
        // The order matters: "hello" is the last asset with any bytes, as "Empty" adds none, so
        // the final byte of the file is its "o". ChangedAssetBytesAreFoundWhenRead relies on that.
        // An empty result from add means success; EXPECT is used because ASSERT can't be used in a
        // function that returns a value.
        PackageWriter w;
        EXPECT_EQ(w.add("LoginPanel", "Template", bytesOf(R"({"name":"LoginPanel"})")), "");
        EXPECT_EQ(w.add("Notes/readme", "TextAsset", bytesOf("hello")), "");
        EXPECT_EQ(w.add("Empty", "TextAsset", {}), "");
        return w.build();
    }

    testsupport::TempDataFolders m_dirs;
};

} // namespace

TEST_F(PackageFile, RoundTripKeepsNamesTypesAndBytes)
{
    write(sample());
    auto package = AssetPackage::open(file(), "ui");
    ASSERT_TRUE(package) << package.error();
    ASSERT_EQ(package.value()->entries().size(), 3u);

    // Without a type, the stored one picks the decoder; with a type, the caller's does. The empty
    // asset must load as an empty text, not count as missing.
    auto panel = package.value()->loadAsset("LoginPanel");
    ASSERT_TRUE(panel) << panel.error();
    EXPECT_EQ(panel->typeName(), "Template");
    EXPECT_EQ(panel->as<Template>()->name(), "LoginPanel");

    auto text = package.value()->loadAsset("Notes/readme", "TextAsset");
    ASSERT_TRUE(text) << text.error();
    EXPECT_EQ(text->as<TextAsset>()->text(), "hello");
    auto empty = package.value()->loadAsset("Empty");
    ASSERT_TRUE(empty) << empty.error();
    EXPECT_EQ(empty->as<TextAsset>()->text(), "");

    // A template read as text gives its bytes as they were packed.
    auto asText = package.value()->loadAsset("LoginPanel", "TextAsset");
    ASSERT_TRUE(asText);
    EXPECT_EQ(asText->as<TextAsset>()->text(), R"({"name":"LoginPanel"})");
}

TEST_F(PackageFile, MissingAssetAndUndecodableTypeAreErrorsNamingThem)
{
    write(sample());
    auto package = AssetPackage::open(file(), "ui").value();
    auto missing = package->loadAsset("NoSuchPanel");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("package \"ui\" has no asset \"NoSuchPanel\""), std::string::npos)
        << missing.error();
    // A name that climbs out gets its own message rather than "has no asset", so the name is
    // checked and not just looked up.
    auto climbing = package->loadAsset("../LoginPanel");
    ASSERT_FALSE(climbing);
    EXPECT_NE(climbing.error().find("climbs out"), std::string::npos) << climbing.error();
    auto unknownType = package->loadAsset("Notes/readme", "Hologram");
    ASSERT_FALSE(unknownType);
    EXPECT_NE(unknownType.error().find("no decoder"), std::string::npos) << unknownType.error();
}

TEST_F(PackageFile, DamagedFilesAreClearErrors)
{
    const std::vector<std::uint8_t> good = sample();
    struct Case {
        const char* what;
        std::function<std::vector<std::uint8_t>()> make;
        const char* expected;
    };
    // Works on a copy, so each case starts from the intact sample. XOR with a value other than 0
    // always changes the byte, whatever it was.
    auto flipped = [&](std::size_t at) {
        auto b = good;
        b[at] ^= 0x5A;
        return b;
    };
    // The offsets 0, 8, 15 and 40 and the cuts at 20 and 40 are tied to the layout of the package
    // and to the size of this sample; a change to either means choosing them again. The plain text
    // is 43 bytes, longer than both cut files, so it is refused for its signature and not for its
    // length.
    const std::vector<Case> cases = {
        {"empty file", [] { return std::vector<std::uint8_t>{}; }, "truncated"},
        {"cut in the header", [&] { return std::vector<std::uint8_t>(good.begin(), good.begin() + 20); }, "truncated"},
        {"cut in the index", [&] { return std::vector<std::uint8_t>(good.begin(), good.begin() + 40); }, "truncated"},
        {"cut in the data", [&] { return std::vector<std::uint8_t>(good.begin(), good.end() - 3); }, "truncated"},
        {"wrong signature", [&] { return flipped(0); }, "not a package file"},
        {"other format version", [&] { return flipped(8); }, "format version"},
        {"huge entry count", [&] { return flipped(15); }, "corrupt index"},
        {"index byte changed", [&] { return flipped(40); }, "checksum mismatch"},
        {"text instead of a package", [] { return bytesOf("{\"name\": \"not a package at all, just text\"}"); },
         "not a package file"},
    };
    for (const auto& c : cases) {
        write(c.make());
        auto package = AssetPackage::open(file(), "ui");
        ASSERT_FALSE(package) << c.what;
        EXPECT_NE(package.error().find(c.expected), std::string::npos) << c.what << ": " << package.error();
        // The message must carry the name given to open, "ui", and not the file name, which is
        // "pkg".
        EXPECT_NE(package.error().find("package \"ui\""), std::string::npos) << c.what << ": " << package.error();
    }
}

TEST_F(PackageFile, ChangedAssetBytesAreFoundWhenRead)
{
    auto bytes = sample();
    // Flipping the lowest bit turns "o" into "n". The size stays the same and the result is still
    // readable text, so only a check of the content can notice it.
    bytes[bytes.size() - 1] ^= 0x01; // last byte of "hello"
    write(bytes);
    auto package = AssetPackage::open(file(), "ui");
    ASSERT_TRUE(package) << "the index is intact";
    auto text = package.value()->loadAsset("Notes/readme");
    ASSERT_FALSE(text);
    EXPECT_NE(text.error().find("corrupt"), std::string::npos) << text.error();
    EXPECT_TRUE(package.value()->loadAsset("LoginPanel")) << "other assets stay readable";
}

TEST(PackageWriterTest, RejectsBadNamesAndDuplicates)
{
    PackageWriter w;
    // An asset is identified by name and type together: "A" is refused a second time as a Template
    // but accepted as an AudioClip. An empty type is refused, and names follow the same rule
    // against climbing out as on loading.
    EXPECT_EQ(w.add("A", "Template", {}), "");
    EXPECT_NE(w.add("A", "Template", {}), "");
    EXPECT_EQ(w.add("A", "AudioClip", {}), "") << "the same name may be stored as another type";
    EXPECT_NE(w.add("../A", "Template", {}), "");
    EXPECT_NE(w.add("B", "", {}), "");
}

TEST(AssetNameTest, OnlyKeysInsideTheStoreAreNames)
{
    // Spaces and letters outside ASCII are allowed. Refused are empty names and empty parts, "."
    // and ".." parts, absolute paths, backslashes, colons, control characters and a name of 300
    // bytes. In the control character case the "x" after \x01 is no hex digit, so it ends the
    // escape and is a letter of its own.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"UI/Canvas", true},
        {"LOOP_Afternoon Break", true},
        {"Role/UI/角色", true},
        {"VFX/HealCast", true},
        {"", false},
        {"../x", false},
        {"UI/../../x", false},
        {"..", false},
        {"/etc/passwd", false},
        {"UI\\Canvas", false},
        {"C:x", false},
        {"file:///etc/passwd", false},
        {"UI//Canvas", false},
        {"UI/", false},
        {"./UI", false},
        {std::string("UI/\x01x"), false},
        {std::string(300, 'a'), false},
    };
    // checkAssetName returns the reason for refusing a name, so an empty result means the name is
    // valid.
    for (const auto& [name, valid] : cases)
        EXPECT_EQ(checkAssetName(name).empty(), valid) << "\"" << name << "\": " << checkAssetName(name);
}

TEST(ManifestTest, AllDependenciesComeBeforeTheirDependents)
{
    auto manifest = PackageManifest::fromDirect({{"ui", {"atlas", "fonts"}}, {"atlas", {"fonts"}}, {"fonts", {}}});
    ASSERT_TRUE(manifest) << manifest.error();
    // "ui" lists atlas before fonts, but atlas itself needs fonts, so fonts comes first. It is
    // reached by two ways and listed once, and "ui" isn't part of its own list. An unknown package
    // gives the same empty list as one without dependencies.
    EXPECT_EQ(manifest->GetAllDependencies("ui"), (std::vector<std::string>{"fonts", "atlas"}));
    EXPECT_EQ(manifest->GetAllDependencies("fonts"), std::vector<std::string>{});
    EXPECT_EQ(manifest->GetAllDependencies("nope"), std::vector<std::string>{});

    auto again = PackageManifest::parse(manifest->toJson(), "Android");
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again->GetAllDependencies("ui"), manifest->GetAllDependencies("ui"));
    // The names come back in alphabetical order, not in the order they were declared, which began
    // with "ui".
    EXPECT_EQ(again->GetAllAssetBundles(), (std::vector<std::string>{"atlas", "fonts", "ui"}));
}

TEST(ManifestTest, CyclesAndUnknownPackagesAreErrors)
{
    // No package here names itself; the cycle closes only after three steps, so checking direct
    // dependencies alone wouldn't find it.
    auto cycle = PackageManifest::fromDirect({{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}});
    ASSERT_FALSE(cycle);
    EXPECT_NE(cycle.error().find("cycle"), std::string::npos) << cycle.error();
    auto unknown = PackageManifest::fromDirect({{"a", {"ghost"}}});
    ASSERT_FALSE(unknown);
    EXPECT_NE(unknown.error().find("ghost"), std::string::npos) << unknown.error();
    // This is valid JSON of the wrong shape, a number where the package's data belongs, while the
    // next line fails as JSON. Both must come back as errors.
    EXPECT_FALSE(PackageManifest::parse("{\"packages\": {\"a\": 3}}", "Android"));
    EXPECT_FALSE(PackageManifest::parse("not json", "Android"));
}
