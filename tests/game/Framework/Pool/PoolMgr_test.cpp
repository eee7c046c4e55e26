/*
 * Tests two kinds of pool behind one manager: scene objects copied from templates, and plain C++
 * objects handed over as unique_ptr. For scene objects the fixture replaces the template source
 * with an in-memory map and counts its calls, so the load count tells how many copies were made.
 * Scene objects have a limit and come back last in, first out; plain objects come back first in,
 * first out and are created whenever their pool is empty.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/Framework/Pool/PoolMgr.h"
#include "game/Framework/Timer/TimerItem.h"
#include "game/GameSetup.h"
#include "support/LogCapture.h"
#include "support/WorldFixture.h"

using engine::GameObject;
using engine::LogLevel;

namespace {

// The template for this path has a limit of 3, a fixed position and one child; the one for
// kNoLimit has no PoolObj component at all.
constexpr const char* kGround = "BattleGround/Grounds/Piece";
constexpr const char* kNoLimit = "VFX/NoLimit";
// The error expected for a template without a PoolObj component; it asks for one to be attached so
// that the limit is set.
constexpr const char* kMissingLimitMessage = "请为使用缓存池功能的预设体，挂载PoolObj脚本，用于设置数量上限";

// Scene-object pools served from in-memory templates instead of the built-in folders.
class ScenePool : public testsupport::WorldFixture {
protected:
    ScenePool()
    {
        // Makes the component types known, so that the name PoolObj in the template text can be
        // resolved.
        GameSetup::registerTypes();
        add(kGround, R"({ "name": "Piece", "transform": { "position": [1, 2, 3] },
                          "components": [ { "type": "PoolObj", "maxNum": 3 } ],
                          "children": [ { "name": "Tree" } ] })");
        add(kNoLimit, R"({ "name": "Spark" })");
        // The source is a static member and the function captures this, so it must not outlive the
        // fixture; the destructor takes it out again. Unknown paths count as a load too and return
        // null.
        PoolMgr::templateSource = [this](const std::string& path) -> std::shared_ptr<engine::Template> {
            ++loads;
            auto found = templates.find(path);
            return found == templates.end() ? nullptr : found->second;
        };
    }
    ~ScenePool() override
    {
        PoolMgr::templateSource = nullptr;
        // One test switches the layout off. Restoring it here keeps that from reaching the tests
        // that run after it.
        PoolMgr::isOpenLayout = true;
    }

    // On a parse error the ASSERT leaves this helper before the map is touched, so the path stays
    // unknown to the source. ASSERT needs a void function, hence no return value.
    void add(const std::string& path, const char* text)
    {
        auto parsed = engine::Template::parse(text, path);
        ASSERT_TRUE(parsed.ok()) << parsed.error();
        templates[path] = std::make_shared<engine::Template>(parsed.value());
    }

    static PoolMgr& pools() { return *PoolMgr::Instance(); }
    static bool atTopLevel(GameObject* obj) { return obj->transform()->parent() == nullptr; }
    // Null for an object at the top level, since only the transform knows the parent.
    static GameObject* parentOf(GameObject* obj)
    {
        auto* parent = obj->transform()->parent();
        return parent ? parent->gameObject() : nullptr;
    }

    std::map<std::string, std::shared_ptr<engine::Template>> templates;
    int loads = 0;
};

} // namespace

TEST_F(ScenePool, CreatesUpToTheLimitThenRecyclesTheLongestUsed)
{
    GameObject* first = pools().GetObj(kGround);
    ASSERT_NE(first, nullptr);
    GameObject* root = GameObject::Find("Pool");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->child(0)->name(), kGround) << "the pool's holder is named after the template path";
    EXPECT_EQ(first->name(), kGround);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_TRUE(atTopLevel(first));
    EXPECT_EQ(first->transform()->position(), glm::vec3(1, 2, 3)) << "a new copy keeps the template's placement";
    EXPECT_EQ(first->childCount(), 1) << "the whole tree is copied";

    GameObject* second = pools().GetObj(kGround);
    GameObject* third = pools().GetObj(kGround);
    EXPECT_EQ((std::set<GameObject*>{first, second, third}).size(), 3u);
    EXPECT_EQ(pools().GetObj(kGround), first) << "at the limit the oldest one in use comes back";
    // Being handed out again moved the first object to the end of the in-use order, so the second
    // is now the oldest.
    EXPECT_EQ(pools().GetObj(kGround), second);
    // Five requests made three copies; the fourth and fifth were served from objects in use.
    EXPECT_EQ(loads, 3) << "never more copies than the limit";
}

TEST_F(ScenePool, ReturnedObjectsWaitUnderTheHolderAndComeBackLastInFirstOut)
{
    GameObject* a = pools().GetObj(kGround);
    GameObject* b = pools().GetObj(kGround);
    GameObject* holder = GameObject::Find("Pool")->child(0);

    // Moved away from the template's position so that a reset on return or reuse would show up
    // below.
    b->transform()->setPosition({5, 0, 0});
    pools().PushObj(b);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(parentOf(b), holder);
    GameObject* again = pools().GetObj(kGround);
    EXPECT_EQ(again, b) << "an idle object is handed out before a new one is made";
    EXPECT_TRUE(b->activeSelf());
    EXPECT_TRUE(atTopLevel(b));
    EXPECT_EQ(b->transform()->position(), glm::vec3(5, 0, 0)) << "it keeps its world position";

    pools().PushObj(a);
    pools().PushObj(b);
    // Object b was returned last and so comes first; a follows.
    EXPECT_EQ(pools().GetObj(kGround), b);
    EXPECT_EQ(pools().GetObj(kGround), a);
    // Five requests, two copies: the limit of 3 was never reached because idle objects go first.
    EXPECT_EQ(loads, 2);
}

// A missing limit behaves like a limit of one: the same object comes back whether it is in use or
// idle. Four requests log a single error.
TEST_F(ScenePool, ATemplateWithoutALimitIsReportedOnceAndYieldsOneObject)
{
    testsupport::LogCapture log;
    GameObject* only = pools().GetObj(kNoLimit);
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(pools().GetObj(kNoLimit), only);
    pools().PushObj(only);
    EXPECT_EQ(pools().GetObj(kNoLimit), only);
    EXPECT_EQ(pools().GetObj(kNoLimit), only);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains(LogLevel::Error, kMissingLimitMessage));
}

TEST_F(ScenePool, ClearPoolStartsOverWithANewRootAndNewCopies)
{
    GameObject* before = pools().GetObj(kGround);
    pools().PushObj(before);
    // An idle object sits under its pool's holder and the holder under the root, so the root is
    // two parents up.
    GameObject* oldRoot = parentOf(parentOf(before));

    pools().ClearPool();
    EXPECT_TRUE(bool(engine::Ref<GameObject>(before))) << "nothing is destroyed: the scene takes its objects";
    GameObject* after = pools().GetObj(kGround);
    EXPECT_NE(after, before) << "the idle object of the forgotten pool is not reused";
    pools().PushObj(after);
    // Reached through the parents and not by name, because the old root is also called "Pool" and
    // a search could return either.
    GameObject* newRoot = parentOf(parentOf(after));
    ASSERT_NE(newRoot, nullptr);
    EXPECT_NE(newRoot, oldRoot);
    EXPECT_EQ(newRoot->name(), "Pool");
}

// With the layout off, storing and fetching change only the active flag. The object stays under
// "Road" throughout, and no root object is made.
TEST_F(ScenePool, WithoutTheLayoutNothingIsReparented)
{
    PoolMgr::isOpenLayout = false;
    GameObject* a = pools().GetObj(kGround);
    EXPECT_EQ(GameObject::Find("Pool"), nullptr);
    GameObject* parent = GameObject::Create("Road");
    a->transform()->setParent(parent->transform());
    pools().PushObj(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(parentOf(a), parent);
    EXPECT_EQ(pools().GetObj(kGround), a);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(parentOf(a), parent);
}

TEST_F(ScenePool, AnObjectWithTwoHoldersIsStoredOnlyOnce)
{
    // Limit 3, all in use: the fourth request hands `a` out a second time.
    GameObject* a = pools().GetObj(kGround);
    GameObject* b = pools().GetObj(kGround);
    GameObject* c = pools().GetObj(kGround);
    ASSERT_EQ(pools().GetObj(kGround), a);
    pools().PushObj(a);
    pools().PushObj(a); // its second holder returns it too
    // This takes the only stored entry. All three copies are then in use again, so the next
    // request has to recycle b or c.
    EXPECT_EQ(pools().GetObj(kGround), a);
    GameObject* next = pools().GetObj(kGround);
    EXPECT_NE(next, a) << "a twice-stored object would be handed to two holders again";
    EXPECT_TRUE(next == b || next == c);
}

// The pool still has an entry for the destroyed object; the request passes over it and makes a
// second copy, hence two loads.
TEST_F(ScenePool, ObjectsDestroyedBehindThePoolAreNotHandedOut)
{
    GameObject* a = pools().GetObj(kGround);
    pools().PushObj(a);
    engine::Object::Destroy(a);
    frames(1);
    GameObject* fresh = pools().GetObj(kGround);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeSelf());
    EXPECT_EQ(loads, 2);
}

TEST_F(ScenePool, BadRequestsAreReportedAndChangeNothing)
{
    testsupport::LogCapture log;
    EXPECT_EQ(pools().GetObj("Missing/Thing"), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Missing/Thing"));

    // Not made by a pool, so returning it logs its name and leaves it active instead of storing
    // it.
    GameObject* stranger = GameObject::Create("Stranger");
    pools().PushObj(stranger);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Stranger"));
    EXPECT_TRUE(stranger->activeSelf());
    // Returning null has no check after it: the call just has to come back.
    pools().PushObj(nullptr);
}

namespace {

// ResetInfo leaves label alone, so a label that survives proves the same object came back, while
// wasReset proves the pool called the reset.
struct Crate : IPoolObject {
    static constexpr std::string_view kTypeName = "Crate";
    int label = 0;
    bool wasReset = false;
    void ResetInfo() override { wasReset = true; }
};

void noop() {}

} // namespace

TEST(PlainPool, ObjectsComeBackFirstInFirstOutWithTheirStateCleared)
{
    PoolMgr& pools = *PoolMgr::Instance();
    auto a = std::make_unique<TimerItem>();
    auto b = std::make_unique<TimerItem>();
    // Object a gets both delegates and b only one, so the checks below show that the set ones are
    // cleared and the unset one stays empty.
    a->InitInfo(1, 1000, engine::Delegate<>(&noop), 1000, engine::Delegate<>(&noop));
    b->InitInfo(2, 1000, engine::Delegate<>(&noop));
    // Ownership moves into the pool with the push; the raw pointers serve only to compare
    // identities afterwards.
    TimerItem* rawA = a.get();
    TimerItem* rawB = b.get();
    pools.PushObj(std::move(a));
    pools.PushObj(std::move(b));

    auto first = pools.GetObj<TimerItem>();
    auto second = pools.GetObj<TimerItem>();
    EXPECT_EQ(first.get(), rawA);
    EXPECT_EQ(second.get(), rawB);
    EXPECT_FALSE(first->overCallBack);
    EXPECT_FALSE(first->callBack);
    EXPECT_FALSE(second->overCallBack);
    // Both stored items are out and held by the test, so this request finds nothing idle.
    auto fresh = pools.GetObj<TimerItem>();
    EXPECT_NE(fresh.get(), nullptr) << "an empty pool makes a new object";
    EXPECT_EQ(fresh->keyID, 0);
}

TEST(PlainPool, NameSpacesAndTypesKeepSeparatePools)
{
    PoolMgr& pools = *PoolMgr::Instance();
    auto crate = std::make_unique<Crate>();
    crate->label = 7;
    pools.PushObj(std::move(crate), "Battle");
    pools.PushObj(std::unique_ptr<Crate>()); // absent: ignored

    // The crate labelled 7 waits under "Battle". The default name space got only an absent
    // pointer, so it creates a crate with label 0 and does not hand out null.
    EXPECT_EQ(pools.GetObj<Crate>()->label, 0) << "the empty name space has no idle crate";
    EXPECT_EQ(pools.GetObj<TimerItem>()->keyID, 0);
    auto back = pools.GetObj<Crate>("Battle");
    EXPECT_EQ(back->label, 7);
    EXPECT_TRUE(back->wasReset);
}

TEST(PlainPool, ClearPoolForgetsIdleObjects)
{
    PoolMgr& pools = *PoolMgr::Instance();
    auto crate = std::make_unique<Crate>();
    crate->label = 3;
    pools.PushObj(std::move(crate));
    pools.ClearPool();
    // Label 3 would mean the idle crate had survived the clear.
    EXPECT_EQ(pools.GetObj<Crate>()->label, 0);
}
