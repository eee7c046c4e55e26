/*
 * Runs the packer on small source trees in temporary folders and checks what lands in the
 * application folder. Sources come from two roots, hand-written and generated; loose files are
 * copied and each package folder becomes one package file, with a manifest package beside them.
 * The tests cover a full layout, a second run over existing output, and inputs that must be
 * refused. An empty error string means success throughout.
 */
#include <gtest/gtest.h>

#include "engine/assets/Manifest.h"
#include "engine/assets/Package.h"
#include "engine/core/Template.h"
#include "support/packer/PackedData.h"
#include "tools/packer/Packer.h"

using namespace engine;
using testsupport::TempDataFolders;

namespace {

// The test framework builds a new fixture for each test, so no test sees another's sources or
// output.
class PackerRun : public ::testing::Test {
protected:
    testsupport::PackedData data;
};

} // namespace

TEST_F(PackerRun, LaysOutTablesScenesStoreAndPackagesFromBothSources)
{
    data.source("RoleInfo.json", "[]");
    data.source("Scenes/LoginScene.json", R"({"objects":[]})");
    data.source("Resources/UI/Canvas.json", R"({"name":"Canvas"})");
    data.generatedSource("Resources/SpriteAtlas/Icon.png", "png bytes");
    // The two packages come from different roots, and ui depends on sound, so the manifest has to
    // join what both roots supply.
    data.source("Packages/ui/LoginPanel.json", R"({"name":"LoginPanel"})");
    data.generatedSource("Packages/sound/SFX_PickUp.wav", "RIFF");
    data.source("Packages/dependencies.json", R"({"ui": ["sound"]})");
    ASSERT_EQ(data.pack(), "");

    EXPECT_EQ(TempDataFolders::readFile(data.app() / "RoleInfo.json"), "[]");
    EXPECT_TRUE(std::filesystem::exists(data.app() / "Scenes/LoginScene.json"));
    EXPECT_TRUE(std::filesystem::exists(data.app() / "Resources/UI/Canvas.json"));
    EXPECT_TRUE(std::filesystem::exists(data.app() / "Resources/SpriteAtlas/Icon.png"));

    auto ui = AssetPackage::open(data.app() / "ui", "ui");
    ASSERT_TRUE(ui) << ui.error();
    ASSERT_NE(ui.value()->find("LoginPanel"), nullptr);
    EXPECT_EQ(ui.value()->find("LoginPanel")->type, "Template");
    auto sound = AssetPackage::open(data.app() / "sound", "sound");
    ASSERT_TRUE(sound);
    ASSERT_NE(sound.value()->find("SFX_PickUp"), nullptr);
    EXPECT_EQ(sound.value()->find("SFX_PickUp")->type, "AudioClip");
    EXPECT_TRUE(AssetPackage::open(data.app() / "music", "music")) << "asked-for packages exist even when empty";

    auto main = AssetPackage::open(data.app() / "Android", "Android");
    ASSERT_TRUE(main) << main.error();
    auto manifest = main.value()->loadAsset(PackageManifest::kAssetName);
    ASSERT_TRUE(manifest) << manifest.error();
    // The dependency written in dependencies.json must survive packing and loading; music is
    // listed below although no source file mentions it.
    EXPECT_EQ(manifest->as<PackageManifest>()->GetAllDependencies("ui"), std::vector<std::string>{"sound"});
    EXPECT_EQ(manifest->as<PackageManifest>()->GetAllAssetBundles(),
              (std::vector<std::string>{"music", "sound", "ui"}));
}

TEST_F(PackerRun, RewritesOnlyChangedFilesAndRemovesStaleOnes)
{
    data.source("Resources/A.json", R"({"name":"A"})");
    data.source("Resources/B.json", R"({"name":"B"})");
    ASSERT_EQ(data.pack(), "");
    // Calls the packer directly because the report is needed, where pack() gives back just the
    // error text. Folders and package list have to match the earlier run, or files would be
    // written for that reason alone.
    auto report = packer::run({data.sources(), data.generated(), data.app(), {"ui", "music", "sound"}});
    ASSERT_EQ(report.error, "");
    EXPECT_TRUE(report.written.empty()) << "an unchanged source writes nothing";

    std::filesystem::remove(data.sources() / "Resources/B.json");
    data.source("Resources/A.json", R"({"name":"A2"})");
    report = packer::run({data.sources(), data.generated(), data.app(), {"ui", "music", "sound"}});
    ASSERT_EQ(report.error, "");
    // The exact list also proves that the packages and the manifest were left alone, and that a
    // removed file is not reported as written.
    EXPECT_EQ(report.written, std::vector<std::filesystem::path>{data.app() / "Resources/A.json"});
    EXPECT_FALSE(std::filesystem::exists(data.app() / "Resources/B.json"));
}

TEST_F(PackerRun, ConflictsAndBadNamesStopThePacker)
{
    struct Case {
        const char* what;
        std::function<void(testsupport::PackedData&)> prepare;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"same asset in both sources",
         [](auto& d) {
             d.source("Packages/sound/SFX.wav", "a");
             d.generatedSource("Packages/sound/SFX.wav", "b");
         },
         "in two sources"},
        {"two files of one stored type under one name",
         [](auto& d) {
             // Both extensions are stored as AudioClip and names drop the extension, so each file
             // would become "Music/Loop" of the same type.
             d.source("Resources/Music/Loop.wav", "a");
             d.source("Resources/Music/Loop.ogg", "b");
         },
         "already holds"},
        {"a backslash in a resource name", [](auto& d) { d.source("Resources/UI\\Canvas.json", "{}"); }, "backslash"},
        {"a dependency cycle",
         [](auto& d) {
             // Each package gets a file so that it exists; otherwise the run could stop on an
             // unknown dependency, as in the case below, before reaching the cycle.
             d.source("Packages/a/x.txt", "");
             d.source("Packages/b/y.txt", "");
             d.source("Packages/dependencies.json", R"({"a": ["b"], "b": ["a"]})");
         },
         "cycle"},
        {"a dependency on nothing", [](auto& d) { d.source("Packages/dependencies.json", R"({"ui": ["ghost"]})"); },
         "ghost"},
    };
    for (const auto& c : cases) {
        // A folder set of its own per case, because sources left from one case would make the next
        // fail for the wrong reason.
        testsupport::PackedData fresh;
        c.prepare(fresh);
        std::string error = fresh.pack();
        // A run that wrongly succeeds returns an empty string, which holds none of the expected
        // words, so it fails here too.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": \"" << error << "\"";
    }
}
