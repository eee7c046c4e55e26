/*
 * Covers the reference-counted asset cache: blocking and asynchronous loads, unloading, and
 * clearing. A record belongs to a path and a type together and holds the count, the callbacks
 * still waiting and the result. Its count rises when the request is made, not when the read ends.
 * A finished record answers inside the call, an unfinished one in a later frame, and the tests
 * tell the two apart by looking at the recorded calls before and after frames().
 */
#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "game/Framework/Res/ResMgr.h"
#include "support/LogCapture.h"
#include "support/WorldFixture.h"
#include "support/packer/PackedData.h"

using engine::Template;
using engine::TextAsset;
using testsupport::LogCapture;

namespace {

// The error expected when a count falls below zero; it asks to check that loads and unloads are
// paired.
constexpr const char* kNegativeCount = "引用计数小于0了，请检查使用和卸载是否配对执行";

class ResMgrTest : public testsupport::WorldFixture {
protected:
    ResMgrTest()
    {
        data.source("Resources/UI/Canvas.json", R"({"name":"Canvas"})");
        data.source("Resources/VFX/HealCast.json", R"({"name":"HealCast"})");
        // Two files share one path once the extension is left off, so only the requested type can
        // tell them apart.
        data.source("Resources/Dual.json", R"({"name":"Dual"})");
        data.source("Resources/Dual.txt", "text");
        EXPECT_EQ(data.pack(), "");
    }

    // Records each delivery as "<tag>:<name or null>".
    struct Recorder {
        std::vector<std::string> calls;
        // The callback holds a pointer to the recorder and its own copy of the tag, so the
        // recorder must live until the last read has ended.
        ResMgr::CallBack<Template> make(std::string tag)
        {
            return ResMgr::CallBack<Template>(
                [this, tag](std::shared_ptr<Template> t) { calls.push_back(tag + ":" + (t ? t->name() : "null")); });
        }
    };

    ResMgr* res() { return ResMgr::Instance(); }
    testsupport::PackedData data;
};

} // namespace

TEST_F(ResMgrTest, BlockingLoadCachesOneSharedAssetAndCounts)
{
    auto a = res()->Load<Template>("UI/Canvas");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name(), "Canvas");
    EXPECT_EQ(res()->Load<Template>("UI/Canvas"), a);
    EXPECT_EQ(res()->GetRefCount<Template>("UI/Canvas"), 2);
    // A path that was never requested has no record and counts as 0, the same value as a record
    // that is kept at 0.
    EXPECT_EQ(res()->GetRefCount<Template>("UI/Nothing"), 0);
}

TEST_F(ResMgrTest, RequestsInOneFrameShareOneReadAndAreServedInOrderInALaterFrame)
{
    Recorder r;
    res()->LoadAsync<Template>("UI/Canvas", r.make("first"));
    res()->LoadAsync<Template>("UI/Canvas", r.make("second"));
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(res()->GetRefCount<Template>("UI/Canvas"), 2);
    frames(1);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"first:Canvas", "second:Canvas"}));
    // More frames must not deliver again: the waiting callbacks are used up by the first delivery.
    frames(2);
    EXPECT_EQ(r.calls.size(), 2u);

    // Loaded now: answered before the call returns.
    res()->LoadAsync<Template>("UI/Canvas", r.make("third"));
    EXPECT_EQ(r.calls.back(), "third:Canvas");
    // Two waiting requests plus this one; answering at once still counts as a use.
    EXPECT_EQ(res()->GetRefCount<Template>("UI/Canvas"), 3);
}

TEST_F(ResMgrTest, BlockingLoadDuringARunningReadServesTheWaitersOnce)
{
    Recorder r;
    res()->LoadAsync<Template>("UI/Canvas", r.make("async"));
    auto now = res()->Load<Template>("UI/Canvas");
    ASSERT_TRUE(now);
    EXPECT_EQ(r.calls, std::vector<std::string>{"async:Canvas"}) << "served inside Load";
    frames(3);
    EXPECT_EQ(r.calls.size(), 1u) << "the abandoned read does not call again";
    // One asynchronous and one blocking request, both counted, although a single result served
    // them.
    EXPECT_EQ(res()->GetRefCount<Template>("UI/Canvas"), 2);
}

TEST_F(ResMgrTest, UnloadBeforeTheReadEndsRemovesTheCallbackAndDropsTheRecord)
{
    Recorder r;
    // Kept in a variable because the unload has to name the same callback that was registered.
    auto callBack = r.make("gone");
    res()->LoadAsync<Template>("UI/Canvas", callBack);
    res()->UnloadAsset<Template>("UI/Canvas", true, callBack);
    // The 0 alone would not prove that the record is gone, as a kept record can be at 0 too. The
    // later request settles it by having to wait for a frame.
    EXPECT_EQ(res()->GetRefCount<Template>("UI/Canvas"), 0);
    frames(2);
    EXPECT_TRUE(r.calls.empty());

    // Dropped: a new request reads again instead of answering at once.
    res()->LoadAsync<Template>("UI/Canvas", r.make("again"));
    EXPECT_TRUE(r.calls.empty());
    frames(1);
    EXPECT_EQ(r.calls, std::vector<std::string>{"again:Canvas"});
}

TEST_F(ResMgrTest, UnloadWithoutDeleteKeepsTheFinishedRecordAtZero)
{
    Recorder r;
    auto callBack = r.make("kept");
    res()->LoadAsync<Template>("UI/Canvas", callBack);
    // Takes the count from 1 to 0 and removes the waiter, but without the delete flag the read
    // runs on and fills the record.
    res()->UnloadAsset<Template>("UI/Canvas", false, callBack);
    frames(1);
    EXPECT_TRUE(r.calls.empty());
    res()->LoadAsync<Template>("UI/Canvas", r.make("cached"));
    EXPECT_EQ(r.calls, std::vector<std::string>{"cached:Canvas"}) << "still loaded, answered at once";
}

TEST_F(ResMgrTest, OnePathAsTwoTypesMakesTwoRecords)
{
    auto templ = res()->Load<Template>("Dual");
    auto text = res()->Load<TextAsset>("Dual");
    ASSERT_TRUE(templ);
    ASSERT_TRUE(text);
    EXPECT_EQ(templ->name(), "Dual");
    EXPECT_EQ(text->text(), "text");
    res()->Load<TextAsset>("Dual");
    // The template was loaded once and the text twice, so neither type adds to the other's count.
    EXPECT_EQ(res()->GetRefCount<Template>("Dual"), 1);
    EXPECT_EQ(res()->GetRefCount<TextAsset>("Dual"), 2);
}

TEST_F(ResMgrTest, UnloadsBeyondTheLoadsAreLoggedAndTheCountStaysNegative)
{
    LogCapture log;
    res()->UnloadAsset<Template>("UI/Canvas");
    EXPECT_TRUE(log.lines().empty()) << "no record: nothing happens";

    res()->Load<Template>("UI/Canvas");
    res()->UnloadAsset<Template>("UI/Canvas", true);
    EXPECT_EQ(res()->GetRefCount<Template>("UI/Canvas"), 0) << "dropped at 0 with isDel";
    res()->Load<Template>("UI/Canvas");
    // Goes from 1 to 0 and keeps the record, as no delete flag is given. That is what lets the
    // next unload go to -1, the one step that logs.
    res()->UnloadAsset<Template>("UI/Canvas");
    res()->UnloadAsset<Template>("UI/Canvas");
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, kNegativeCount));
    EXPECT_EQ(res()->GetRefCount<Template>("UI/Canvas"), -1) << "the record stays";

    bool done = false;
    res()->UnloadUnusedAssets(ResMgr::UnityAction([&] { done = true; }));
    frames(1);
    EXPECT_TRUE(done);
    // The sweep for unused assets has finished by now, and it takes only records at exactly 0.
    EXPECT_EQ(res()->GetRefCount<Template>("UI/Canvas"), -1) << "a negative count is not unused";
}

// A failed load keeps its record with an empty result. Later requests are answered from it without
// another read, hence one error for three requests, while the count still rises to 3.
TEST_F(ResMgrTest, MissingBuiltInAssetIsLoggedOnceAndLaterRequestsGetEmptyAtOnce)
{
    LogCapture log;
    Recorder r;
    EXPECT_EQ(res()->Load<Template>("Role/UI/Nobody"), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Role/UI/Nobody")) << "the name is in the message";
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "not in the store"));
    res()->LoadAsync<Template>("Role/UI/Nobody", r.make("late"));
    EXPECT_EQ(r.calls, std::vector<std::string>{"late:null"}) << "answered, not left waiting";
    EXPECT_EQ(res()->Load<Template>("Role/UI/Nobody"), nullptr);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
    EXPECT_EQ(res()->GetRefCount<Template>("Role/UI/Nobody"), 3);
}

TEST_F(ResMgrTest, MissingAssetReadAsynchronouslyAnswersEveryone)
{
    LogCapture log;
    Recorder r;
    // This path leaves the resource folder and is refused with its own message. Both waiters still
    // get an answer, and the failed record serves the third request at once.
    res()->LoadAsync<Template>("../RoleInfo", r.make("a"));
    res()->LoadAsync<Template>("../RoleInfo", r.make("b"));
    frames(1);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"a:null", "b:null"}));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "climbs out"));
    res()->LoadAsync<Template>("../RoleInfo", r.make("c"));
    EXPECT_EQ(r.calls.back(), "c:null");
}

TEST_F(ResMgrTest, UntypedFormsShareTheTypedRecord)
{
    auto typed = res()->Load<Template>("UI/Canvas");
    engine::Asset got;
    // The type is passed as a value here, yet it leads to the record that Load<Template> made: the
    // count goes to 2, and the untyped unload brings it back to 1.
    res()->LoadAsync("UI/Canvas", engine::AssetType::of<Template>(),
                     ResMgr::UntypedCallBack([&](engine::Asset a) { got = a; }));
    EXPECT_EQ(got.as<Template>(), typed);
    EXPECT_EQ(res()->GetRefCount<Template>("UI/Canvas"), 2);
    res()->UnloadAsset("UI/Canvas", engine::AssetType::of<Template>());
    EXPECT_EQ(res()->GetRefCount<Template>("UI/Canvas"), 1);

    bool answered = false;
    LogCapture log;
    // A type name that the loader does not know is answered inside the call with an empty asset,
    // and the error names the type.
    res()->LoadAsync("UI/Canvas", engine::AssetType{"Hologram"},
                     ResMgr::UntypedCallBack([&](engine::Asset a) { answered = a.empty(); }));
    EXPECT_TRUE(answered);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Hologram"));
}

TEST_F(ResMgrTest, ClearDicDropsWaitersAndANewRequestStartsAfresh)
{
    Recorder r;
    res()->LoadAsync<Template>("VFX/HealCast", r.make("lost"));
    bool cleared = false;
    res()->ClearDic(ResMgr::UnityAction([&] { cleared = true; }));
    EXPECT_FALSE(cleared) << "called in a later frame";
    // Requested before the clear has reported back. It gets a record of its own that the clear
    // leaves alone, and the read started for "lost" must not answer into it.
    res()->LoadAsync<Template>("VFX/HealCast", r.make("new"));
    frames(2);
    EXPECT_TRUE(cleared);
    EXPECT_EQ(r.calls, std::vector<std::string>{"new:HealCast"});
    // A count of 2 would mean the request from before the clear had been carried over.
    EXPECT_EQ(res()->GetRefCount<Template>("VFX/HealCast"), 1);
}
