/*
 * Ties the type names that asset classes declare in code to the type strings a real pack run
 * stores. The first test packs one small file per extension, reopens the packages and compares
 * each entry's type with the declared name and a literal. The second loads a single asset under a
 * wrong and then its right type. The death test lets another struct claim a taken name and expects
 * the process to end.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/assets/Manifest.h"
#include "engine/assets/Package.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Template.h"
#include "engine/render/Texture.h"
#include "support/packer/PackedData.h"

using namespace engine;

namespace {

// The type strings below are the ones already written in shipped packages and players' downloads;
// a declared name that drifts from them would make those files unreadable.
TEST(DeclaredAssetTypes, PackerWritesEachTypesDeclaredNameUnchanged)
{
    struct Case {
        std::string package;
        std::string file;
        const std::string& declared;
        std::string_view stored;
    };
    const Case cases[] = {
        {"ui", "Panel.json", assetTypeName<Template>(), "Template"},
        {"ui", "Notes.txt", assetTypeName<TextAsset>(), "TextAsset"},
        {"ui", "Blob.bytes", assetTypeName<TextAsset>(), "TextAsset"},
        {"ui", "Icon.png", assetTypeName<Texture>(), "Texture"},
        {"ui", "Photo.jpg", assetTypeName<Texture>(), "Texture"},
        {"sound", "Click.wav", assetTypeName<AudioClip>(), "AudioClip"},
        {"sound", "Loop.ogg", assetTypeName<AudioClip>(), "AudioClip"},
    };
    testsupport::PackedData data;
    // Sources share the same two bytes, pictures and sounds included, so the stored type can only
    // follow from the file's extension, not from its content.
    for (const Case& c : cases)
        data.source("Packages/" + c.package + "/" + c.file, "{}");
    ASSERT_EQ(data.pack({"ui", "sound"}), "");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Comparing with the literal matters: a rename in code would change the declared name and
        // the packed type together, and the check on the entry below would still pass.
        EXPECT_EQ(c.declared, c.stored);
        auto package = AssetPackage::open(data.app() / c.package, c.package);
        ASSERT_TRUE(package) << package.error();
        // Entries are looked up without the extension, so "Click.wav" is found as "Click".
        std::string name = c.file.substr(0, c.file.find('.'));
        const PackageEntry* entry = package.value()->find(name);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->type, c.declared);
    }

    // The run was asked for ui and sound, yet it also writes this package, which holds the
    // manifest.
    auto main = AssetPackage::open(data.app() / "Android", "Android");
    ASSERT_TRUE(main) << main.error();
    const PackageEntry* manifest = main.value()->find(PackageManifest::kAssetName);
    ASSERT_NE(manifest, nullptr);
    EXPECT_EQ(manifest->type, assetTypeName<PackageManifest>());
    EXPECT_EQ(manifest->type, "PackageManifest");
}

TEST(DeclaredAssetTypes, AskingForAnotherTypeIsAnErrorOrNothingNeverABadCast)
{
    testsupport::PackedData data;
    data.source("Packages/ui/Notes.txt", "hello");
    ASSERT_EQ(data.pack({"ui"}), "");
    auto package = AssetPackage::open(data.app() / "ui", "ui").value();

    auto asTemplate = package->loadAsset("Notes", assetTypeName<Template>());
    ASSERT_FALSE(asTemplate);
    EXPECT_NE(asTemplate.error().find("ui:Notes"), std::string::npos) << asTemplate.error();

    auto text = package->loadAsset("Notes", assetTypeName<TextAsset>());
    ASSERT_TRUE(text) << text.error();
    EXPECT_EQ(text->as<Template>(), nullptr);
    EXPECT_EQ(text->as<TextAsset>()->text(), "hello");
}

struct Impostor {
    static constexpr std::string_view kTypeName = "Template";
};

// Keys and casts trust that a name means one type, so a second type taking a name stops the program.
TEST(DeclaredAssetTypesDeathTest, TwoTypesDeclaringOneNameStopTheProgram)
{
    // The inner parentheses keep the comma from splitting the macro's arguments, and the comma
    // operator names Template before Impostor. The statement runs in a child process, so the clash
    // leaves this one's registered names alone.
    EXPECT_DEATH((assetTypeName<Template>(), typeNameOf<Impostor>()), "two types declare the same kTypeName");
}

} // namespace
