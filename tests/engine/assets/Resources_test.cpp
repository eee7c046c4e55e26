/*
 * Checks that built-in assets are found by a name without extension plus the requested type, that
 * bad names are refused, and that reads and package opening also work asynchronously. The fixture
 * writes a small store and an empty package before each test body runs. Asynchronous requests
 * finish only when frames() moves the world on, so those tests look at isDone() both before and
 * after a frame.
 */
#include <gtest/gtest.h>

#include "engine/assets/Package.h"
#include "engine/assets/Resources.h"
#include "engine/core/Template.h"
#include "support/TempDataFolders.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// The built-in store is a folder of files in the application data, as the packer lays it out.
class BuiltInStore : public testsupport::WorldFixture {
protected:
    BuiltInStore()
    {
        data.writeAppFile("Resources/UI/Canvas.json", R"({"name":"Canvas"})");
        data.writeAppFile("Resources/Notes/Hint.txt", "tip");
        // Both files answer to the name "Dual", so only the requested type can decide which one is
        // read.
        data.writeAppFile("Resources/Dual.json", R"({"name":"Dual"})");
        data.writeAppFile("Resources/Dual.txt", "text twin");
        const std::vector<std::uint8_t> emptyPackage = PackageWriter().build();
        // The package is binary, so the string is built from an iterator range, which keeps zero
        // bytes that a C string would end at.
        testsupport::TempDataFolders::writeFile(data.app() / "ui",
                                                std::string(emptyPackage.begin(), emptyPackage.end()));
    }
    testsupport::TempDataFolders data;
};

} // namespace

TEST_F(BuiltInStore, PathsWithoutExtensionFindTheFileOfTheRequestedType)
{
    auto canvas = Resources::load("UI/Canvas", AssetType::of<Template>());
    ASSERT_TRUE(canvas) << canvas.error();
    EXPECT_EQ(canvas->as<Template>()->name(), "Canvas");

    auto dualText = Resources::load("Dual", AssetType::of<TextAsset>());
    ASSERT_TRUE(dualText);
    EXPECT_EQ(dualText->as<TextAsset>()->text(), "text twin");
    auto dualTemplate = Resources::load("Dual", AssetType::of<Template>());
    ASSERT_TRUE(dualTemplate);
    EXPECT_EQ(dualTemplate->as<Template>()->name(), "Dual");

    auto hint = Resources::load("Notes/Hint", AssetType::of<TextAsset>());
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->as<TextAsset>()->text(), "tip");
}

TEST_F(BuiltInStore, NamesOutsideTheStoreAreErrorsNamingThem)
{
    // A file beside the store that a climbing name would reach.
    testsupport::TempDataFolders::writeFile(data.app() / "Secret.json", R"({"name":"Secret"})");
    // Each pair is a name and the words its error must contain. "../Secret" points at a file that
    // does exist, so the case shows that the name itself is refused, not merely that nothing was
    // found.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"UI/Nope", "not in the store"}, {"../Secret", "climbs out"}, {"/tmp/Secret", "absolute path"},
        {"UI\\Canvas", "backslash"},     {"UI", "not in the store"}, // a folder is not an asset
    };
    for (const auto& [name, expected] : cases) {
        auto read = Resources::load(name, AssetType::of<Template>());
        ASSERT_FALSE(read) << name;
        EXPECT_NE(read.error().find(expected), std::string::npos) << name << ": " << read.error();
        EXPECT_NE(read.error().find(name), std::string::npos) << name << ": " << read.error();
    }
}

TEST_F(BuiltInStore, AsynchronousReadIsDeliveredInALaterFrame)
{
    auto read = Resources::loadAsync("UI/Canvas", AssetType::of<Template>());
    EXPECT_FALSE(read->isDone()) << "never in the frame that started it";
    frames(1);
    ASSERT_TRUE(read->isDone()) << "the virtual clock waits for the worker";
    ASSERT_TRUE(read->result());
    EXPECT_EQ(read->result()->as<Template>()->name(), "Canvas");

    // A failed read finishes too: isDone() turns true and the failure shows in result(), so a
    // caller has to check both.
    auto missing = Resources::loadAsync("UI/Nope", AssetType::of<Template>());
    frames(1);
    ASSERT_TRUE(missing->isDone());
    EXPECT_FALSE(missing->result());
}

TEST_F(BuiltInStore, PackageOpensAndReadsOnTheWorker)
{
    auto open = AssetPackage::openAsync(data.app() / "ui", "ui");
    EXPECT_FALSE(open->isDone());
    frames(1);
    ASSERT_TRUE(open->isDone());
    ASSERT_TRUE(open->result()) << open->result().error();
    // A package without entries is valid, so opening succeeds and gives an empty list instead of
    // an error.
    EXPECT_TRUE(open->result().value()->entries().empty()) << "no ui sources were written";
}
