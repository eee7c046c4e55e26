/*
 * Packs a few small assets into temporary packages and loads them back through ABResMgr and ABMgr,
 * both blocking and spread over frames. The fixture packs its sources before each test, request()
 * asks for one template and its callback appends the answer to got, and frames() lets pending
 * reads move on. Comparing got before and after those frames shows when callbacks run. Requests go
 * through shared manager instances, so a package claimed or loaded by one request affects the
 * later ones.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Template.h"
#include "game/Framework/AB/ABResMgr.h"
#include "support/LogCapture.h"
#include "support/WorldFixture.h"
#include "support/packer/PackedData.h"

using engine::Template;
using testsupport::LogCapture;

namespace {

// A silent mono 16-bit PCM file of `frames` samples at 48 kHz.
std::string silentWav(std::uint32_t frames)
{
    std::string out;
    // Both helpers append the low byte first, as WAV files need, whatever the byte order of the
    // machine.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out += char(v >> (8 * i));
    };
    auto u16 = [&](std::uint16_t v) {
        out += char(v);
        out += char(v >> 8);
    };
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 480 frames give 960 data bytes, a size of
    // 996 and a file of 1004 bytes.
    u32(36 + frames * 2);
    // The space after fmt belongs to the four-character chunk name.
    out += "WAVEfmt ";
    // A PCM format chunk has 16 bytes: format 1, one channel, the sample rate, 96000 bytes a
    // second, 2 bytes a frame and 16 bits a sample.
    u32(16);
    u16(1);
    u16(1);
    u32(48000);
    u32(48000 * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(frames * 2);
    out.append(frames * 2, '\0');
    return out;
}

class Packages : public testsupport::WorldFixture {
protected:
    Packages()
    {
        data.source("Packages/ui/LoginPanel.json", R"({"name":"LoginPanel"})");
        data.source("Packages/ui/RoleItem.json", R"({"name":"RoleItem"})");
        data.source("Packages/atlas/Icons.json", R"({"name":"Icons"})");
        // Makes ui depend on atlas, so a request for ui has to read both packages.
        data.source("Packages/dependencies.json", R"({"ui": ["atlas"]})");
        data.generatedSource("Packages/sound/SFX_PickUp.wav", silentWav(480));
        // pack() returns an error text, empty on success. ASSERT_EQ cannot be used here because it
        // returns a value-less return, which a constructor does not allow.
        EXPECT_EQ(data.pack(), "");
    }

    // Asks for a panel; the result is appended to `got` as its name or "null".
    void request(const std::string& package, const std::string& name, bool isSync = false)
    {
        // The callback holds this, so the fixture must outlive each request that is still waiting.
        ABResMgr::Instance()->LoadResAsync<Template>(
            package, name, [this](std::shared_ptr<Template> t) { got.push_back(t ? t->name() : "null"); }, isSync);
    }

    ABMgr* ab() { return ABMgr::Instance(); }
    std::vector<std::string> got;
    testsupport::PackedData data;
};

} // namespace

TEST_F(Packages, TwoRequestsShareTheFirstReadOfAPackage)
{
    request("ui", "LoginPanel");
    request("ui", "RoleItem");
    EXPECT_TRUE(got.empty());
    // The dependency is read first.
    EXPECT_EQ(ab()->GetAB("atlas"), nullptr) << "claimed, being read";
    // Starts as true so that only a callback passing false can satisfy the check.
    bool result = true;
    ab()->UnLoadAB("atlas", engine::Delegate<bool>([&](bool ok) { result = ok; }));
    EXPECT_FALSE(result) << "a package in the middle of its read cannot be unloaded";
    frames(6);
    // Sorted because the test does not fix which of the two waiting callbacks runs first.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"LoginPanel", "RoleItem"}));
    EXPECT_NE(ab()->GetAB("ui"), nullptr);
    EXPECT_NE(ab()->GetAB("atlas"), nullptr) << "dependencies are read first";
}

TEST_F(Packages, AsynchronousRequestsAlwaysCallBackInALaterFrame)
{
    request("ui", "LoginPanel");
    frames(6);
    ASSERT_EQ(got.size(), 1u);
    request("ui", "LoginPanel");
    EXPECT_EQ(got.size(), 1u) << "even for a loaded package";
    frames(2);
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(Packages, SynchronousRequestsCompleteBeforeReturning)
{
    request("ui", "LoginPanel", true);
    EXPECT_EQ(got, std::vector<std::string>{"LoginPanel"}) << "package read blocking";
    request("ui", "RoleItem", true);
    EXPECT_EQ(got, (std::vector<std::string>{"LoginPanel", "RoleItem"})) << "package already loaded";
}

TEST_F(Packages, SynchronousRequestWaitsForAReadInProgress)
{
    request("ui", "LoginPanel");
    // The blocking flag does not help once a read is under way: the request joins it and returns
    // with no answer yet, so a caller cannot count on the result at that point.
    request("ui", "RoleItem", true);
    EXPECT_TRUE(got.empty());
    frames(6);
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(Packages, MissingNamesGiveAnEmptyResultAndALoggedError)
{
    LogCapture log;
    struct Case {
        std::string package, asset, logged;
    };
    // Both a package name and an asset name that lead upwards with ../ are refused, and each
    // failure still answers the caller with null.
    const std::vector<Case> cases = {
        {"ui", "NoSuchPanel", "has no asset \"NoSuchPanel\""},
        {"ui", "../RoleInfo", "climbs out"},
        {"nothing", "LoginPanel", "\"nothing\" is not a package"},
        {"../ui", "LoginPanel", "climbs out"},
    };
    for (const auto& c : cases) {
        got.clear();
        request(c.package, c.asset, true);
        EXPECT_EQ(got, std::vector<std::string>{"null"}) << c.package << "/" << c.asset;
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.logged)) << c.logged;
    }
}

TEST_F(Packages, UnreadablePackageIsReportedAndReadAgainByALaterRequest)
{
    auto good = testsupport::TempDataFolders::readFile(data.app() / "ui");
    // Keeping only the first 50 bytes leaves a file that exists but cannot be read in full.
    testsupport::TempDataFolders::writeFile(data.app() / "ui", good.substr(0, 50));
    LogCapture log;
    request("ui", "LoginPanel");
    request("ui", "RoleItem");
    frames(6);
    EXPECT_EQ(got, (std::vector<std::string>{"null", "null"})) << "every waiting request is answered";
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "package \"ui\""));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "truncated"));
    bool called = false;
    // A failed read leaves no claim behind, so there is nothing for UnLoadAB to answer and the
    // next request can start a fresh read.
    ab()->UnLoadAB("ui", engine::Delegate<bool>([&](bool) { called = true; }));
    EXPECT_FALSE(called) << "the claim was removed";

    testsupport::TempDataFolders::writeFile(data.app() / "ui", good);
    got.clear();
    request("ui", "LoginPanel");
    frames(6);
    EXPECT_EQ(got, std::vector<std::string>{"LoginPanel"});
}

TEST_F(Packages, UnloadAndClearForgetPackages)
{
    bool called = false;
    ab()->UnLoadAB("ui", engine::Delegate<bool>([&](bool) { called = true; }));
    EXPECT_FALSE(called) << "never requested: no answer";

    request("ui", "LoginPanel", true);
    // Starts as false, so the check passes only if the callback runs and reports success.
    bool result = false;
    ab()->UnLoadAB("ui", engine::Delegate<bool>([&](bool ok) { result = ok; }));
    EXPECT_TRUE(result);
    EXPECT_EQ(ab()->GetAB("ui"), nullptr);

    request("ui", "RoleItem");
    // Clears while the request for RoleItem is still waiting, which must drop its callback as well
    // as the loaded packages.
    ab()->ClearAB();
    frames(6);
    EXPECT_EQ(got, std::vector<std::string>{"LoginPanel"}) << "a cleared request never calls back";
    request("ui", "RoleItem", true);
    EXPECT_EQ(got.back(), "RoleItem") << "the main package is read again";
}

TEST_F(Packages, SoundsDecodeToAudioClipsAndAnyTypeLoadsByName)
{
    std::shared_ptr<engine::AudioClip> clip;
    ABResMgr::Instance()->LoadResAsync<engine::AudioClip>("sound", "SFX_PickUp",
                                                          [&](std::shared_ptr<engine::AudioClip> c) { clip = c; });
    frames(6);
    ASSERT_TRUE(clip);
    // Matches the 480 frames given to silentWav(), which shows the header sizes were read
    // correctly.
    EXPECT_EQ(clip->frames(), 480u);

    engine::Asset byName;
    // The untyped form is given no asset type by its caller, so the type is checked on the
    // returned Asset.
    ab()->LoadResAsync("ui", "LoginPanel", ABMgr::UntypedCallBack([&](engine::Asset a) { byName = a; }), true);
    EXPECT_EQ(byName.typeName(), "Template");
}
