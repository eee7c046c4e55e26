/*
 * Starts the login scene by adding its Main component to an object, then checks what that leaves
 * in the shared game data, the save files, the music and the cameras. The first fixture supplies
 * the real tables and an empty user folder, and its tests often call start() twice, changing the
 * data in between to stand for an older or odd save. The second fixture adds the panel templates
 * for the camera stack and the login panel. Data results are read straight after start(), while
 * the panel needs frames to pass first.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/Data/GameDataMgr.h"
#include "game/Framework/Music/MusicMgr.h"
#include "game/GameSetup.h"
#include "game/LoginScene/Main.h"
#include "game/LoginScene/UI/LoginPanel.h"
#include "support/LogCapture.h"
#include "support/TempDataFolders.h"
#include "support/WorldFixture.h"
#include "support/game/PanelFixture.h"

namespace fs = std::filesystem;
using testsupport::TempDataFolders;

namespace {

// The real tables in a fresh application data folder, and an empty per-user folder; the game's
// types registered, as at start-up.
class MainTest : public testsupport::WorldFixture {
protected:
    // Members are constructed before this body runs, so the folders are ready to receive the
    // tables. The expectations compare list sizes with the loaded tables, so adding rows to them
    // does not break the tests.
    MainTest()
    {
        GameSetup::registerTypes();
        for (const char* table : {"RoleInfo.json", "SceneInfo.json", "MonsterInfo.json"})
            fs::copy_file(fs::path(GROVE_SOURCE_DIR) / "assets" / table, folders.app() / table);
    }
    void start() { engine::GameObject::Create("Main")->AddComponent<Main>(); }
    std::string save(const char* name) { return TempDataFolders::readFile(folders.user() / name); }
    void writeSave(const char* name, const std::string& text)
    {
        TempDataFolders::writeFile(folders.user() / name, text);
    }
    std::size_t roleRows() { return GameDataMgr::Instance()->roleInfoLise.size(); }

    TempDataFolders folders;
};

} // namespace

TEST_F(MainTest, FirstStartFillsBothListsAndUnlocksOnlyTheFirstScene)
{
    start();
    GameDataMgr* data = GameDataMgr::Instance();
    ASSERT_EQ(data->roleDataList.size(), data->roleInfoLise.size());
    ASSERT_EQ(data->sceneDataList.size(), data->sceneInfoLise.size());
    for (std::size_t i = 0; i < data->roleDataList.size(); ++i) {
        EXPECT_EQ(data->roleDataList[i].nowLevel, 1);
        EXPECT_EQ(data->roleDataList[i].id, int(i)) << "entry k describes table row k";
    }
    for (std::size_t i = 0; i < data->sceneDataList.size(); ++i) {
        EXPECT_EQ(data->sceneDataList[i].nowNum, 0);
        // Only entry 0 may be unlocked on a first start.
        EXPECT_EQ(data->sceneDataList[i].isUnlock, i == 0);
    }
    EXPECT_FALSE(save("RoleDataList.json").empty());
    EXPECT_FALSE(save("SceneDataList.json").empty());
    EXPECT_FALSE(fs::exists(folders.user() / "MoneyData.json")) << "nothing else is saved at start-up";
    EXPECT_FALSE(fs::exists(folders.user() / "FocusTimeData.json"));
    EXPECT_EQ(engine::Time::targetFrameRate(), 24);
}

TEST_F(MainTest, LaterStartWithUnchangedTablesLeavesTheRoleFileUntouched)
{
    start();
    std::string roles = save("RoleDataList.json");
    // Equal contents would not reveal a rewrite with the same text; the unchanged time stamp does.
    auto stamp = fs::last_write_time(folders.user() / "RoleDataList.json");
    // A second process start: a fresh data owner reading what the first one wrote.
    std::vector<RoleData> before = GameDataMgr::Instance()->roleDataList;
    start();
    EXPECT_EQ(save("RoleDataList.json"), roles);
    EXPECT_EQ(fs::last_write_time(folders.user() / "RoleDataList.json"), stamp);
    EXPECT_EQ(GameDataMgr::Instance()->roleDataList.size(), before.size());
}

TEST_F(MainTest, GrownRoleTableAppendsNewRolesAndKeepsSavedLevels)
{
    start();
    GameDataMgr* data = GameDataMgr::Instance();
    // Two rows are taken off below, so at least three are needed for role 0 to remain and carry
    // its raised level.
    ASSERT_GE(roleRows(), 3u);
    // As if the save came from an older table with fewer rows, and role 0 had been upgraded.
    data->roleDataList.resize(roleRows() - 2);
    data->roleDataList[0].nowLevel = 7;
    start();
    ASSERT_EQ(data->roleDataList.size(), roleRows());
    EXPECT_EQ(data->roleDataList[0].nowLevel, 7);
    EXPECT_EQ(data->roleDataList.back().nowLevel, 1);
    // The appended entry takes its id from its table row, so the last id is the row count minus
    // one.
    EXPECT_EQ(data->roleDataList.back().id, int(roleRows() - 1));
}

TEST_F(MainTest, LongerSavedRoleListStaysWhole)
{
    start();
    GameDataMgr* data = GameDataMgr::Instance();
    // The list is now one longer than the table. The second start must not trim it, as that would
    // lose saved progress.
    data->roleDataList.push_back(data->roleDataList[0]);
    start();
    EXPECT_EQ(data->roleDataList.size(), roleRows() + 1);
}

TEST_F(MainTest, FirstSceneIsUnlockedEvenIfTheSaveSaysOtherwise)
{
    start();
    GameDataMgr* data = GameDataMgr::Instance();
    data->sceneDataList[0].isUnlock = false;
    // Saving here puts the locked state on disk, so the text found at the end must have been
    // written by the second start.
    data->SaveSceneDataList();
    start();
    EXPECT_TRUE(data->sceneDataList[0].isUnlock);
    EXPECT_NE(save("SceneDataList.json").find("\"isUnlock\":true"), std::string::npos);
}

TEST_F(MainTest, ASavedCurrentSceneThatIsNoUnlockedSceneOfTheListBecomesTheFirst)
{
    start();
    GameDataMgr* data = GameDataMgr::Instance();
    // Scenes 0 and 1 are now the unlocked ones, which makes 1 a valid current scene in the cases
    // below.
    data->sceneDataList[1].isUnlock = true;
    struct Case {
        int32_t saved;
        int32_t current;
    };
    // The current scene is kept in entry 0 of the list. 1 is unlocked and stays; 7 and 2 name no
    // unlocked scene and -1 is no index, so those three fall back to 0.
    for (Case c : {Case{1, 1}, Case{7, 0}, Case{-1, 0}, Case{2, 0}}) {
        SCOPED_TRACE(c.saved);
        data->sceneDataList[0].nowSceneId = c.saved;
        testsupport::LogCapture log;
        start();
        EXPECT_EQ(data->sceneDataList[0].nowSceneId, c.current);
        // The test changes the list only in memory, so a matching file shows that start() wrote
        // it.
        EXPECT_EQ(nlohmann::json::parse(save("SceneDataList.json"))[0]["nowSceneId"], c.current);
        // The warning is expected exactly when the value was replaced; the valid case must stay
        // quiet.
        EXPECT_EQ(log.contains(engine::LogLevel::Warning, "nowSceneId"), c.saved != c.current);
    }
}

TEST_F(MainTest, MusicOffStillRequestsTheTrackAtVolumeZero)
{
    // The settings have to be on disk before start() for the music to come up switched off.
    writeSave("FocusTimeData.json",
              R"({"focusTime":1500,"restTime":300,"autoFocus":false,"playBGM":false,"isPrivacy":true})");
    start();
    EXPECT_FLOAT_EQ(MusicMgr::Instance()->BKMusicValue(), 0.0f);
    // Only the background music is silenced; the sound effects keep their own volume.
    EXPECT_FLOAT_EQ(MusicMgr::Instance()->SoundValue(), 0.1f);
    EXPECT_NE(engine::GameObject::Find("BKMusic"), nullptr) << "the player exists; the track is requested";
}

namespace {

// Main with the real panel templates, in a scene of the test's making.
class MainWithPanelsTest : public testsupport::PanelFixture {
protected:
    engine::Camera* camera(const char* name, bool tagged)
    {
        engine::GameObject* o = engine::GameObject::Create(name);
        if (tagged)
            o->setTag("MainCamera");
        return o->AddComponent<engine::Camera>();
    }
    void start() { engine::GameObject::Create("Main")->AddComponent<Main>(); }
};

} // namespace

TEST_F(MainWithPanelsTest, TheUiCameraGoesLastOnTheMainCameraStackAndTheLoginPanelOpensOnMiddle)
{
    engine::Camera* main = camera("Main Camera", true);
    engine::Camera* overlay = camera("Effects Camera", false);
    overlay->renderType = engine::CameraRenderType::Overlay;
    // With one overlay already on the stack, the test can tell adding at the end from inserting at
    // the front or replacing the list.
    main->cameraStack().emplace_back(overlay);
    start();
    ASSERT_EQ(main->cameraStack().size(), 2u);
    EXPECT_EQ(main->cameraStack()[0].get(), overlay);
    EXPECT_EQ(main->cameraStack()[1].get(), UIMgr::Instance()->uiCamera.get());
    EXPECT_EQ(engine::GameObject::Find("LoginPanel"), nullptr) << "the panel loads asynchronously";
    // Gives the asynchronous load time to finish; the check before it shows that the panel is not
    // there yet.
    frames(2);
    engine::GameObject* login = engine::GameObject::Find("LoginPanel");
    ASSERT_NE(login, nullptr);
    EXPECT_NE(login->GetComponent<LoginPanel>(), nullptr);
    EXPECT_EQ(login->transform()->parent()->gameObject()->name(), "Middle");
}

TEST_F(MainWithPanelsTest, WithoutAMainCameraTheStartCompletesAndNamesWhatIsMissing)
{
    testsupport::LogCapture log;
    // A camera exists but lacks the tag, so this also shows that the main camera is found by tag
    // and not by taking whichever camera is there.
    camera("Untagged Camera", false);
    start();
    frames(2);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "MainCamera"));
    EXPECT_NE(engine::GameObject::Find("LoginPanel"), nullptr);
    // The missing camera must not cut the start short: the panel still opens and the scene data is
    // still prepared.
    EXPECT_TRUE(GameDataMgr::Instance()->sceneDataList[0].isUnlock);
}
