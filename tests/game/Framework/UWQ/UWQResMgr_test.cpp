/*
 * Checks UWQResMgr, which fetches text, bytes or asset packages from local files and answers
 * through a success or a failure delegate. The fixture packs a tiny "ui" package and writes a text
 * file with spaces in its name, so that a plain path and a percent-encoded address can name the
 * same file. LocalFile, which decides whether an address names a file, is tested on its own; the
 * fetch tests make requests, let frames pass and compare what arrived.
 */
#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "game/Framework/UWQ/UWQResMgr.h"
#include "support/WorldFixture.h"
#include "support/packer/PackedData.h"

namespace {

class Fetch : public testsupport::WorldFixture {
protected:
    Fetch()
    {
        data.source("Packages/ui/LoginPanel.json", R"({"name":"LoginPanel"})");
        EXPECT_EQ(data.pack(), "");
        testsupport::TempDataFolders::writeFile(data.app() / "note with space.txt", "hello");
    }

    // Fetches `path` as text; the outcome goes to `outcome` ("ok:<text>" or "fail").
    void fetchText(const std::string& path)
    {
        // Both delegates write to the same list, so it also shows the order in which the requests
        // were answered.
        UWQResMgr::Instance()->LoadRes<std::string>(
            path, engine::Delegate<std::string>([this](std::string s) { outcome.push_back("ok:" + s); }),
            UWQResMgr::UnityAction([this] { outcome.push_back("fail"); }));
    }

    std::vector<std::string> outcome;
    testsupport::PackedData data;
};

} // namespace

TEST(UWQAddress, OnlyLocalFilesAndFileAddressesNameFiles)
{
    // nullopt stands for an address that names no local file. Among the rows are an upper-case
    // scheme, the host localhost against another host, %20 decoded to a space, a cut-off escape
    // (%2) and an encoded zero byte (%00).
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"/data/app/RoleInfo.json", "/data/app/RoleInfo.json"},
        {"relative/file.txt", "relative/file.txt"},
        {"file:///data/app/Role%20Info.json", "/data/app/Role Info.json"},
        {"FILE:///data/x", "/data/x"},
        {"file://localhost/data/x", "/data/x"},
        {"file:/data/x", "/data/x"},
        {"file://server/data/x", std::nullopt},
        {"http://example.com/x", std::nullopt},
        {"https://example.com/x", std::nullopt},
        {"jar:file:///x!/y", std::nullopt},
        {"file:///x%2", std::nullopt},
        {"file:///x%00y", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [address, expected] : cases) {
        auto file = UWQResMgr::LocalFile(address);
        // gtest evaluates a streamed message only when the expectation fails, so file->string() in
        // the else branch is reached only if file holds a value.
        if (expected)
            EXPECT_EQ(file ? file->string() : "<none>", *expected) << address;
        else
            EXPECT_FALSE(file) << address << " gave " << file->string();
    }
}

TEST_F(Fetch, LocalFilesArriveInALaterFrameAndEverythingElseFails)
{
    fetchText((data.app() / "note with space.txt").string());
    fetchText("file://" + (data.app() / "note%20with%20space.txt").string());
    fetchText("https://example.com/RoleInfo.json");
    fetchText((data.app() / "missing.txt").string());
    // Even the two requests that are bound to fail have reported nothing yet; their failures
    // arrive in a later frame too.
    EXPECT_TRUE(outcome.empty());
    frames(2);
    EXPECT_EQ(outcome, (std::vector<std::string>{"ok:hello", "ok:hello", "fail", "fail"}));
}

TEST_F(Fetch, BytesAndPackagesAreFetchedAndOtherTypesFailAtOnce)
{
    std::vector<std::uint8_t> bytes;
    UWQResMgr::Instance()->LoadRes<std::vector<std::uint8_t>>(
        (data.app() / "note with space.txt").string(),
        engine::Delegate<std::vector<std::uint8_t>>([&](std::vector<std::uint8_t> b) { bytes = std::move(b); }));
    std::shared_ptr<engine::AssetPackage> package;
    UWQResMgr::Instance()->LoadRes<engine::AssetPackage>(
        (data.app() / "ui").string(),
        engine::Delegate<std::shared_ptr<engine::AssetPackage>>([&](auto p) { package = std::move(p); }));
    bool failed = false;
    // The failure delegate runs inside this call, unlike the failures for a bad address or a
    // missing file, which take frames to arrive.
    UWQResMgr::Instance()->LoadRes<engine::Template>((data.app() / "note with space.txt").string(),
                                                     engine::Delegate<std::shared_ptr<engine::Template>>(),
                                                     UWQResMgr::UnityAction([&] { failed = true; }));
    EXPECT_TRUE(failed) << "no request is made for a type that cannot be fetched";
    frames(2);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "hello");
    // ASSERT leaves the test here if no package came, because the next line would dereference a
    // null pointer.
    ASSERT_TRUE(package);
    EXPECT_NE(package->find("LoginPanel"), nullptr);
}
