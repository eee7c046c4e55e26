/*
 * Checks blocking and asynchronous scene loads against a scene source held in memory. The fixture
 * subscribes to the load-progress event and writes each value to a log, to which the first test
 * also adds its callback, so one vector shows the order of both. Asynchronous loads advance with
 * frames(), while the blocking form finishes inside its call.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "game/Framework/Mono/MonoMgr.h"
#include "game/Framework/Scene/SceneMgr.h"
#include "support/LogCapture.h"
#include "support/WorldFixture.h"

namespace {

class SceneLoads : public testsupport::WorldFixture {
protected:
    SceneLoads()
    {
        // Knows a single scene; other names give an error, so a test provokes a failure just by
        // its choice of name.
        engine::SceneManager::setSource([](std::string_view name) -> engine::Result<std::string> {
            if (name != "BattleScene")
                return engine::Error{"no scene " + std::string(name)};
            return std::string(R"({"objects":[{"name":"itemParent"}]})");
        });
        // std::to_string prints six decimals, so a progress of 1 is logged as "progress 1.000000",
        // the text the tests compare with.
        EventCenter::Instance()->AddEventListener<E_EventType::E_SceneLoadChange>(
            engine::Delegate<float>([this](float p) { log.push_back("progress " + std::to_string(p)); }));
    }
    std::vector<std::string> log;
};

} // namespace

TEST_F(SceneLoads, ProgressIsRaisedEachFrameThenOneThenTheCallback)
{
    MonoMgr* hub = MonoMgr::Instance();
    // Belongs to the scene being replaced, so it must be gone when the callback runs.
    engine::GameObject::Create("oldObject");
    SceneMgr::Instance()->LoadSceneAsync(
        "BattleScene", SceneMgr::UnityAction([&] {
            log.push_back(engine::GameObject::Find("itemParent") ? "callback, scene built" : "callback, no scene");
            EXPECT_EQ(MonoMgr::Instance(), hub) << "managers survive the load";
            EXPECT_EQ(engine::GameObject::Find("oldObject"), nullptr);
        }));
    ASSERT_EQ(log.size(), 1u) << "the first step runs inside the call";
    EXPECT_EQ(log[0], "progress 0.000000");
    frames(5);
    // At least the 0 from inside the call, the closing 1 and the callback; how many steps lie
    // between is left open.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[log.size() - 2], "progress 1.000000");
    EXPECT_EQ(log.back(), "callback, scene built");
    EXPECT_EQ(std::count(log.begin(), log.end(), "progress 1.000000"), 1);
}

TEST_F(SceneLoads, NoCallbackStillLoadsAndReports)
{
    SceneMgr::Instance()->LoadSceneAsync("BattleScene");
    frames(5);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "progress 1.000000");
    EXPECT_NE(engine::GameObject::Find("itemParent"), nullptr);
}

TEST_F(SceneLoads, AFailedLoadIsReportedAndNeverCallsBack)
{
    testsupport::LogCapture errors;
    bool called = false;
    SceneMgr::Instance()->LoadSceneAsync("NoScene", SceneMgr::UnityAction([&] { called = true; }));
    SceneMgr::Instance()->LoadScene("NoScene", SceneMgr::UnityAction([&] { called = true; }));
    frames(5);
    EXPECT_FALSE(called);
    EXPECT_TRUE(errors.contains(engine::LogLevel::Error, "NoScene"));
    // A closing 1 would tell listeners that the scene is there, so a failed load must not raise
    // it.
    EXPECT_EQ(std::count(log.begin(), log.end(), "progress 1.000000"), 0);
}

// Both requests share the counters: one failure and one load show that the failed request neither
// calls back twice nor holds up the one after it.
TEST_F(SceneLoads, AFailedAsynchronousLoadCallsItsFailureCallbackOnce)
{
    int loaded = 0, failed = 0;
    SceneMgr::Instance()->LoadSceneAsync("NoScene", SceneMgr::UnityAction([&] { ++loaded; }),
                                         SceneMgr::UnityAction([&] { ++failed; }));
    SceneMgr::Instance()->LoadSceneAsync("BattleScene", SceneMgr::UnityAction([&] { ++loaded; }),
                                         SceneMgr::UnityAction([&] { ++failed; }));
    frames(10);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(loaded, 1);
}

TEST_F(SceneLoads, BlockingLoadCallsBackWithTheSceneInPlace)
{
    bool built = false;
    SceneMgr::Instance()->LoadScene("BattleScene",
                                    SceneMgr::UnityAction([&] { built = engine::GameObject::Find("itemParent"); }));
    // No frame has run, so the callback must have been called inside LoadScene, with the new
    // scene's objects already in place.
    EXPECT_TRUE(built);
    EXPECT_TRUE(log.empty()) << "the blocking form raises no progress";
}
