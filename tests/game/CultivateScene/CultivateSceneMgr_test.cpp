// CultivateSceneMgr and GameDataMgr are process-wide: every case runs in its own process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/CultivateScene/Camera/CultivateCamera.h"
#include "game/CultivateScene/CultivateSceneMgr.h"
#include "game/CultivateScene/Object/Farmer.h"
#include "game/CultivateScene/Object/MoveObject.h"
#include "game/Data/GameDataMgr.h"
#include "game/GameSetup.h"
#include "support/LogCapture.h"
#include "support/TempDataFolders.h"
#include "support/WorldFixture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::LogCapture;
using testsupport::TempDataFolders;

class CultivateSceneMgrTest : public testsupport::WorldFixture {
protected:
    // Tables, meshes and animations are copied into a temporary app folder, while scenes load
    // straight from the source tree. The copies come before the first Instance() call here,
    // because sceneInfoLise is sized right after it.
    CultivateSceneMgrTest()
    {
        fs::path assets = fs::path(GROVE_SOURCE_DIR) / "assets";
        for (const char* table : {"RoleInfo.json", "SceneInfo.json", "MonsterInfo.json"})
            fs::copy_file(assets / table, folders.app() / table);
        fs::copy(assets / "Meshes", folders.app() / "Meshes");
        fs::create_directories(folders.app() / "Resources");
        fs::copy(assets / "Resources/Anim", folders.app() / "Resources/Anim", fs::copy_options::recursive);
        GameSetup::registerTypes();
        engine::SceneManager::setSceneFolder(assets / "Scenes");
        GameDataMgr* data = GameDataMgr::Instance();
        // One entry per scene in the table, so that Current() can index the list by scene. Without
        // this loop there would be no list[0] to write to.
        for (int i = 0; i < int(data->sceneInfoLise.size()); ++i)
            data->sceneDataList.push_back(SceneData(i, 0));
    }

    // Scene `index` is current with `bought` items.
    SceneData& Current(int index, int bought)
    {
        // The current scene index is kept in entry 0 whichever scene it is, while the bought count
        // goes into the scene's own entry: Current(2, 9) sets list[0].nowSceneId to 2 and
        // list[2].nowNum to 9. Indexes start at 0 and scene names at 1, so index 2 is
        // CultivateScene3.
        auto& list = GameDataMgr::Instance()->sceneDataList;
        list[0].nowSceneId = index;
        list[std::size_t(index)].nowNum = bought;
        return list[std::size_t(index)];
    }

    // A hand-made scene: "itemParent" with `items` children and, optionally, the effector object.
    void BuildScene(int items, bool withParent = true, bool withEffector = true, bool effectorComponent = true)
    {
        if (withParent) {
            auto* parent = engine::GameObject::Create("itemParent");
            for (int i = 0; i < items; ++i)
                engine::GameObject::Create("Item " + std::to_string(i))->transform()->setParent(parent->transform());
        }
        if (withEffector) {
            auto* obj = engine::GameObject::Create("transformEffector");
            if (effectorComponent) {
                auto* e = obj->AddComponent<TransformEffector>();
                // The component's own default distance is 10, so a test can tell this authored
                // effector from a default one.
                e->distanceEnd = 30.0f;
                e->effect = 30.0f;
            }
        }
    }

    // Reads each item's own active flag in the order of itemSonList, which is expected to be the
    // order in which BuildScene made the children.
    static std::vector<bool> Shown()
    {
        std::vector<bool> shown;
        for (const auto& item : CultivateSceneMgr::Instance()->itemSonList)
            shown.push_back(item->activeSelf());
        return shown;
    }

    // A member, so it is constructed before the constructor body that copies into it, and
    // destroyed before the base fixture.
    TempDataFolders folders;
};

TEST_F(CultivateSceneMgrTest, ShowsTheBoughtItemsAndHidesTheRest)
{
    struct Case {
        int items, bought;
        std::vector<bool> shown;
    };
    // Beyond the count (content that shrank since the save) shows everything.
    const Case cases[] = {
        {10, 3, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0}}, {4, 0, {0, 0, 0, 0}}, {4, 4, {1, 1, 1, 1}}, {3, 7, {1, 1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.items) + " items, " + std::to_string(c.bought) + " bought");
        // The old world goes first; otherwise two objects named itemParent would exist when
        // InitInfo looks for one.
        engine::World::reset();
        BuildScene(c.items);
        Current(1, c.bought);
        CultivateSceneMgr::Instance()->InitInfo();
        EXPECT_EQ(Shown(), c.shown);
        // The manager outlives the world, so its item list has to be emptied before the next case
        // builds new objects.
        CultivateSceneMgr::Instance()->ClearInfo();
    }
}

TEST_F(CultivateSceneMgrTest, SavedProgressBeyondTheItemsIsReportedOnceNamingTheScene)
{
    LogCapture log;
    Current(2, 9);
    // Both loads go through the same manager with the same saved count of 9 against 5 items, so a
    // warning per load would give 2.
    for (int load = 0; load < 2; ++load) {
        engine::World::reset();
        BuildScene(5);
        CultivateSceneMgr::Instance()->InitInfo();
        CultivateSceneMgr::Instance()->ClearInfo();
    }
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "CultivateScene3"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "9"));
}

TEST_F(CultivateSceneMgrTest, MissingSceneObjectsAreErrorsNamingTheScene)
{
    {
        LogCapture log;
        BuildScene(0, false, true);
        Current(3, 2);
        CultivateSceneMgr::Instance()->InitInfo();
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "\"CultivateScene4\" has no object named \"itemParent\""));
        EXPECT_TRUE(CultivateSceneMgr::Instance()->itemSonList.empty());
        // The effector is still found: the entrance plays over the rest of the scenery.
        EXPECT_TRUE(CultivateSceneMgr::Instance()->transformEffector);
        // Cleared while the objects still exist, so the second half starts without the first
        // half's effector.
        CultivateSceneMgr::Instance()->ClearInfo();
    }
    engine::World::reset();
    {
        LogCapture log;
        BuildScene(3, true, false);
        Current(0, 2);
        CultivateSceneMgr::Instance()->InitInfo();
        EXPECT_TRUE(
            log.contains(engine::LogLevel::Error, "\"CultivateScene1\" has no object named \"transformEffector\""));
        // The items are set up even though the effector is missing: 2 bought of 3.
        EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false}));
        frames(60); // no entrance step runs without an effector
    }
}

TEST_F(CultivateSceneMgrTest, AnEffectorObjectWithoutTheComponentGetsADefaultOne)
{
    BuildScene(2, true, true, false);
    CultivateSceneMgr::Instance()->InitInfo();
    TransformEffector* e = engine::GameObject::Find("transformEffector")->GetComponent<TransformEffector>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(CultivateSceneMgr::Instance()->transformEffector.get(), e);
    // 10 is the default distance of the component, not the 30 that BuildScene writes, so the value
    // comes from the component InitInfo added.
    EXPECT_EQ(CultivateSceneMgr::Instance()->nowDistanceEnd, 10.0f);
}

TEST_F(CultivateSceneMgrTest, EntranceDrivesTheEffectFromTheAuthoredValueToMinusDistanceEndInTwoSeconds)
{
    BuildScene(1);
    CultivateSceneMgr* mgr = CultivateSceneMgr::Instance();
    mgr->InitInfo();
    TransformEffector* e = mgr->transformEffector.get();
    EXPECT_EQ(mgr->nowEffect, 30.0f);
    seconds(1.0);
    // The way from 30 to -30 is 60 units in 2 seconds, so after one second nowTime is about 0.5
    // and the effect is 30 - 60 * 0.5 = 0.
    EXPECT_NEAR(e->effect, 0.0f, 1e-3f);
    EXPECT_LT(mgr->nowTime, 1.0f);
    seconds(1.0);
    EXPECT_NEAR(e->effect, -30.0f, 1e-3f);
    // Summed frame times land a rounding step short of 1; the next step's limit makes it exact.
    frames(1);
    // Compared exactly, unlike the checks above, because the limited step has to land on 1 and on
    // -30 without a rounding remainder.
    EXPECT_EQ(mgr->nowTime, 1.0f);
    EXPECT_EQ(e->effect, -30.0f);
    e->effect = 5.0f; // later writers (the wave) are not overwritten by the finished entrance
    frames(3);
    EXPECT_EQ(e->effect, 5.0f);
}

TEST_F(CultivateSceneMgrTest, ReloadingASceneGivesItsItemsOnceAndOneEntranceStep)
{
    CultivateSceneMgr* mgr = CultivateSceneMgr::Instance();
    for (int load = 0; load < 2; ++load) {
        // Also runs before the first InitInfo, so it has to cope with a manager that holds nothing
        // yet.
        mgr->ClearInfo();
        engine::World::reset();
        BuildScene(6);
        mgr->InitInfo();
        // A second InitInfo that appended to the old list would give 12.
        EXPECT_EQ(mgr->itemSonList.size(), 6u);
    }
    // One step per frame: half way after one second, not finished early by a leftover step.
    seconds(1.0);
    EXPECT_NEAR(mgr->nowTime, 0.5f, 1e-3f);
}

// The parts that animators pose, outside the items still to be bought.
std::vector<engine::Transform*> AmbientParts()
{
    std::vector<engine::Transform*> parts;
    const engine::Transform* items = engine::GameObject::Find("itemParent")->transform();
    for (engine::Scene* scene : engine::World::get().loadedScenes())
        for (engine::GameObject* root : scene->rootObjects())
            for (engine::Animator* animator : root->GetComponentsInChildren<engine::Animator>())
                if (!animator->transform()->isChildOf(items))
                    parts.push_back(animator->transform());
    return parts;
}

glm::mat4 LocalPose(const engine::Transform& t)
{
    // Scale applies first, then rotation, then translation. Local values are used so that a part
    // merely carried along by a moving parent does not count as moving itself.
    return glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(glm::mat4(1.0f), t.localScale());
}

TEST_F(CultivateSceneMgrTest, EveryCultivationSceneHasItsWorld)
{
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE("scene " + std::to_string(index + 1));
        LogCapture log;
        Current(index, 3);
        // From the second round on, the manager still holds the previous scene's items, so it lets
        // go of them before the next scene is loaded.
        CultivateSceneMgr::Instance()->ClearInfo();
        // Fatal, because the remaining checks of the round would read a scene that is not there.
        ASSERT_TRUE(engine::SceneManager::LoadScene("CultivateScene" + std::to_string(index + 1)));
        CultivateSceneMgr::Instance()->InitInfo();
        // Covers both the load and InitInfo, since the capture started before either.
        EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
        EXPECT_GE(CultivateSceneMgr::Instance()->itemSonList.size(), 12u);
        ASSERT_NE(engine::GameObject::Find("light"), nullptr);
        EXPECT_NE(engine::GameObject::Find("light")->GetComponentInChildren<engine::Light>(), nullptr);
        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        EXPECT_NE(camera->gameObject()->GetComponent<CultivateCamera>(), nullptr);
        EXPECT_NE(camera->transform()->parent(), nullptr);
        engine::GameObject* walkers = engine::GameObject::Find("Walkers");
        ASSERT_NE(walkers, nullptr);
        EXPECT_GE(walkers->GetComponentsInChildren<MoveObject>().size(), 2u);
        EXPECT_NE(engine::GameObject::Find("Farmer")->GetComponent<Farmer>(), nullptr);
        // Every item takes part in the entrance.
        const auto& registered = CultivateSceneMgr::Instance()->transformEffector->transformList;
        for (const auto& item : CultivateSceneMgr::Instance()->itemSonList)
            EXPECT_NE(
                std::find(registered.begin(), registered.end(), engine::Ref<engine::Transform>(item->transform())),
                registered.end())
                << item->name();
        // Longer than the 2-second entrance, so that the effector's own motion is over before the
        // poses are compared.
        seconds(2.5);
        // Once the entrance has settled, the world still moves by itself, before anything more is bought.
        std::vector<engine::Transform*> ambient = AmbientParts();
        std::vector<glm::mat4> before;
        for (engine::Transform* part : ambient)
            before.push_back(LocalPose(*part));
        seconds(1.0);
        int moved = 0;
        // Each part adds 1 if any element of its matrix changed; the comparison is exact, so even
        // a small movement counts.
        for (std::size_t i = 0; i < ambient.size(); ++i)
            moved += LocalPose(*ambient[i]) != before[i];
        EXPECT_GE(moved, 2);
    }
}

} // namespace
