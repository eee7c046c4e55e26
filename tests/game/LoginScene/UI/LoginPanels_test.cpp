/*
 * Runs the login scene on stepped frames and checks what its buttons lead to. The shared fixture
 * loads the scene and lets the login panel open; a case then edits the game data in memory, clicks
 * a button by panel name and path, steps frames and inspects scenes, panels, save files and log
 * lines. Game data, panels and events are reached through process-wide instances, so an edit made
 * before the click is what the game code sees. The privacy link cases also replace the platform,
 * so that addresses are recorded instead of opened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/os/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/CultivateScene/CultivateSceneMgr.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "game/LoginScene/Main.h"
#include "game/LoginScene/UI/LoadingPanel.h"
#include "game/LoginScene/UI/LoginPanel.h"
#include "game/LoginScene/UI/PrivacyPanel.h"
#include "game/LoginScene/UI/TipPanel.h"
#include "support/LogCapture.h"
#include "support/game/PanelFixture.h"

using engine::LogLevel;

namespace {

// Wants exactly one entry: a camera stacked twice fails just as a missing one does, and so does a
// scene without a main camera.
bool onMainCameraStack(engine::Camera* camera)
{
    engine::Camera* main = engine::Camera::main();
    if (!main)
        return false;
    const auto& stack = main->cameraStack();
    return std::count_if(stack.begin(), stack.end(), [camera](const auto& c) { return c.get() == camera; }) == 1;
}

// The login scene as the program starts it: Main runs and opens the login panel.
class LoginSceneTest : public testsupport::PanelFixture {
protected:
    // The settings text goes to the base fixture before the body loads the scene, so a derived
    // fixture can choose its own Settings.json by passing it here.
    explicit LoginSceneTest(const std::string& settings = readAsset("Settings.json")) : PanelFixture(settings)
    {
        engine::SceneManager::LoadScene("LoginScene");
        // Gives the load and the opening of the login panel time to finish, since the cases click
        // on that panel straight away.
        frames(3);
    }
    GameDataMgr* gameData() { return GameDataMgr::Instance(); }
};

} // namespace

// Both the start button and the full-screen background start the game the same way.
class StartButtonTest : public LoginSceneTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(StartButtonTest, LoadsTheCurrentSceneBehindTheLoadingPanelAndShowsItsPanels)
{
    // The current scene id is kept on entry 0 for the whole list. With 2 here, the scene expected
    // to open is the one named by sceneDataList[2].
    gameData()->sceneDataList[0].nowSceneId = 2;
    click("LoginPanel", GetParam());
    frames(1);
    EXPECT_EQ(engine::GameObject::Find("LoginPanel"), nullptr) << "the login panel is destroyed";
    auto* loading = find<LoadingPanel>("LoadingPanel");
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->transform()->parent()->gameObject()->name(), "System");
    // A Ref becomes empty when its object is destroyed, so holding the panel this way across the
    // scene change lets the check below tell a hidden panel from a destroyed one.
    engine::Ref<LoadingPanel> loadingRef(loading);
    frames(30);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), gameData()->sceneDataList[2].nameScene);
    EXPECT_FALSE(loadingRef->gameObject()->activeSelf()) << "hidden, not destroyed";
    for (const char* panel : {"JoystickPanel", "MoneyPanel", "CultivateBotPanel"})
        EXPECT_TRUE(shown(panel)) << panel;
    EXPECT_EQ(engine::GameObject::Find("JoystickPanel")->transform()->parent()->gameObject()->name(), "Bottom");
    EXPECT_TRUE(CultivateSceneMgr::Instance()->itemParent) << "the world was built";
    // The main camera is looked up at this point, after the load, so the UI camera has to be on
    // the stack of the camera now in use and not just on the login scene's.
    EXPECT_TRUE(onMainCameraStack(UIMgr::Instance()->uiCamera.get())) << "the UI is drawn over the new scene";
}

// The generator makes the button's name the end of the case name, as in
// Buttons/StartButtonTest.<case>/btnStart. GoogleTest accepts only letters, digits and underscores
// there.
INSTANTIATE_TEST_SUITE_P(Buttons, StartButtonTest, ::testing::Values("btnStart", "btnBK"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(LoginSceneTest, ASavedSceneIdOutsideTheListOpensTheFirstSceneAndSaysSo)
{
    // Records only while it lives, so it has to exist before the click that causes the error.
    testsupport::LogCapture log;
    gameData()->sceneDataList[0].nowSceneId = 99;
    click("LoginPanel", "btnStart");
    frames(30);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), gameData()->sceneDataList[0].nameScene);
    EXPECT_TRUE(log.contains(LogLevel::Error, "nowSceneId 99"));
}

// A save or table naming a scene that is not there never leaves the game on the loading panel.
TEST_F(LoginSceneTest, ASceneThatCannotBeLoadedGivesWayToTheFirstUnlockedSceneThatCan)
{
    // Worked through: id 2 is asked for and cannot be loaded, entry 0 is tried and fails too,
    // entry 1 is not unlocked by this case, and entry 3 opens as CultivateScene4. The error for
    // entry 0 shows that the search for a replacement starts from the front of the list.
    std::vector<SceneData>& scenes = gameData()->sceneDataList;
    scenes[0].nameScene = "NoSuchScene";
    scenes[2].nameScene = "../Scenes/CultivateScene3";
    scenes[2].isUnlock = true;
    scenes[3].isUnlock = true;
    scenes[0].nowSceneId = 2;
    testsupport::LogCapture log;
    click("LoginPanel", "btnStart");
    frames(40);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "CultivateScene4");
    EXPECT_FALSE(shown("LoadingPanel"));
    EXPECT_TRUE(shown("MoneyPanel"));
    // The replacement is written back both in memory and to the save, so the id that could not be
    // loaded does not remain the current one.
    EXPECT_EQ(scenes[0].nowSceneId, 3);
    EXPECT_NE(save("SceneDataList.json").find("\"nowSceneId\":3"), std::string::npos);
    EXPECT_TRUE(log.contains(LogLevel::Error, "cultivation scene 2 (\"../Scenes/CultivateScene3\") cannot be loaded"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "cultivation scene 0 (\"NoSuchScene\") cannot be loaded"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "in place of scene 2"));
}

TEST_F(LoginSceneTest, WhenNoSceneLoadsAMessageSaysSoInsteadOfTheLoadingPanel)
{
    // With the same bad name in every entry the search for a replacement runs out, which is the
    // one way to reach the message.
    for (SceneData& scene : gameData()->sceneDataList)
        scene.nameScene = "Gone";
    click("LoginPanel", "btnStart");
    frames(20);
    EXPECT_FALSE(shown("LoadingPanel"));
    // An ASSERT, because the next check dereferences the panel it finds.
    ASSERT_TRUE(shown("TipPanel"));
    EXPECT_EQ(find<TipPanel>("TipPanel")->txtInfo->text(), "场景无法加载，请重新安装游戏后再试");
    EXPECT_EQ(gameData()->sceneDataList[0].nowSceneId, 0);
}

TEST_F(LoginSceneTest, LoadingPanelShowClearsSceneBoundStateAndEveryHideStacksTheUiCameraOnce)
{
    int unlocks = 0;
    EventCenter::Instance()->AddEventListener(E_EventType::E_SceneUnlock,
                                              engine::Delegate<SceneItem*>([&unlocks](SceneItem*) { ++unlocks; }));
    UIMgr::Instance()->ShowPanel<LoadingPanel>(E_UILayer::System, {}, true);
    frames(2);
    // The cast gives the null argument the event's parameter type. The listener ignores its value
    // and only counts calls.
    EventCenter::Instance()->EventTrigger<E_EventType::E_SceneUnlock>(static_cast<SceneItem*>(nullptr));
    EXPECT_EQ(unlocks, 0) << "the scene's listeners are gone";
    UIMgr::Instance()->HidePanel<LoadingPanel>();
    // The second hide meets a panel that is already hidden. If it stacked the camera again the
    // count would be 2 and the check below would fail.
    UIMgr::Instance()->HidePanel<LoadingPanel>();
    EXPECT_TRUE(onMainCameraStack(UIMgr::Instance()->uiCamera.get())) << "once, not once per hide";
}

TEST_F(LoginSceneTest, PrivacyAcceptSavesConsentAndReturnsToAFreshLoginPanel)
{
    engine::Ref<LoginPanel> first(find<LoginPanel>("LoginPanel"));
    click("LoginPanel", "btnPrivacy");
    frames(3);
    // Together with the last check this proves a new login panel: the old object is gone, yet one
    // of that name exists again.
    EXPECT_FALSE(first);
    ASSERT_TRUE(shown("PrivacyPanel"));
    click("PrivacyPanel", "imgBk/btnAccept");
    frames(3);
    // The flag reads the other way round from its name: accepting stores false and refusing stores
    // true.
    EXPECT_FALSE(gameData()->focusTimeData.isPrivacy);
    EXPECT_NE(save("FocusTimeData.json").find("\"isPrivacy\":false"), std::string::npos);
    EXPECT_FALSE(shown("PrivacyPanel"));
    EXPECT_NE(find<LoginPanel>("LoginPanel"), nullptr);
}

TEST_F(LoginSceneTest, PrivacyRefuseSavesTheRefusalAndKeepsThePanelOpen)
{
    // Starts from the accepted state, so that the true expected below can only come from the
    // refusal.
    gameData()->focusTimeData.isPrivacy = false;
    click("LoginPanel", "btnPrivacy");
    frames(3);
    click("PrivacyPanel", "imgBk/btnRefuse");
    frames(2);
    EXPECT_TRUE(gameData()->focusTimeData.isPrivacy);
    EXPECT_NE(save("FocusTimeData.json").find("\"isPrivacy\":true"), std::string::npos);
    EXPECT_TRUE(shown("PrivacyPanel"));
    engine::GameObject* notice = engine::GameObject::Find("txtNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeInHierarchy());
    EXPECT_EQ(notice->GetComponent<engine::Text>()->text(),
              "你已拒绝：本游戏不会把任何信息带离你的设备，仍可照常使用。");
    EXPECT_EQ(engine::GameObject::Find("LoginPanel"), nullptr);
}

namespace {

// One row of the link table. One of error and opened is set and the other is nullptr; the test
// picks its branch by error alone.
struct LinkCase {
    const char* name;
    const char* settings;
    const char* error;  // what the logged error says, or nullptr when the link opens
    const char* opened; // how the address handed to the browser ends, when it opens
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; otherwise a
// failure would show the struct as raw bytes.
void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.name;
}

// Records the addresses handed to the system browser.
class RecordingBrowser : public engine::HeadlessPlatform {
public:
    std::vector<std::string> opened;
    bool openBrowser(const std::string& url) override
    {
        opened.push_back(url);
        return true;
    }
};

class PrivacyLinkTest : public LoginSceneTest, public ::testing::WithParamInterface<LinkCase> {
protected:
    // GetParam is static, so it can be used here although the parameter interface base is
    // constructed after LoginSceneTest.
    PrivacyLinkTest() : LoginSceneTest(GetParam().settings)
    {
        // The folder has to exist first, because an ofstream does not create one. The temporary
        // stream closes at the end of its statement, so the page is on disk before the test body
        // runs.
        std::filesystem::create_directories(data.app() / "Pages");
        std::ofstream(data.app() / "Pages/privacy.html") << "<html></html>";
        engine::Platform::install(&browser);
    }
    // The platform holds a plain pointer to the browser member. This body runs before members are
    // destroyed, so the pointer is withdrawn while the browser still exists.
    ~PrivacyLinkTest() override { engine::Platform::install(nullptr); }
    RecordingBrowser browser;
};

} // namespace

TEST_P(PrivacyLinkTest, OpensOnlyAnHttpsAddressOrTheShippedPageAndStaysOpen)
{
    click("LoginPanel", "btnPrivacy");
    frames(3);
    // The opened message is logged at Info, below the Warning level the test runner sets.
    engine::Log::setLevel(LogLevel::Info);
    testsupport::LogCapture log;
    click("PrivacyPanel", "imgBk/btnPrivacy");
    // The second tap separates the two outcomes: a good address is handed over twice, while a bad
    // setting still gives a single error.
    click("PrivacyPanel", "imgBk/btnPrivacy");
    // The level is process-wide, and a failing ASSERT leaves the test body at once, so it is put
    // back before the first one.
    engine::Log::setLevel(LogLevel::Warning);
    engine::Transform* noticeAt = engine::GameObject::Find("PrivacyPanel")->transform()->find("imgBk/txtNotice");
    ASSERT_NE(noticeAt, nullptr);
    engine::GameObject* notice = noticeAt->gameObject();
    if (GetParam().error) {
        EXPECT_TRUE(browser.opened.empty());
        EXPECT_TRUE(log.contains(LogLevel::Error, GetParam().error));
        EXPECT_EQ(log.count(LogLevel::Error), 1) << "the setting is read and judged once";
        EXPECT_TRUE(notice->activeInHierarchy()) << "a tap that opens nothing says so";
    } else {
        ASSERT_EQ(browser.opened.size(), 2u);
        for (const std::string& url : browser.opened)
            EXPECT_TRUE(url.ends_with(GetParam().opened)) << url;
        EXPECT_EQ(log.count(LogLevel::Error), 0);
        EXPECT_TRUE(log.contains(LogLevel::Info, "privacy policy: opened"));
        EXPECT_FALSE(notice->activeInHierarchy());
    }
    EXPECT_TRUE(shown("PrivacyPanel"));
}

// The Script row needs the j delimiter because its text contains a parenthesis followed by a
// quote, which would end a plain raw string early. OtherFile starts in the shipped folder but
// climbs out of it, so a check of the prefix alone would not reject it.
INSTANTIATE_TEST_SUITE_P(
    Settings, PrivacyLinkTest,
    ::testing::Values(
        LinkCase{"Https", R"({"privacyPolicyUrl": "https://grove.example.com/privacy"})", nullptr,
                 "https://grove.example.com/privacy"},
        LinkCase{"Shipped", R"({"privacyPolicyUrl": "Pages/privacy.html"})", nullptr, "/app/Pages/privacy.html"},
        LinkCase{"Http", R"({"privacyPolicyUrl": "http://grove.example.com/privacy"})", "not an https address",
                 nullptr},
        LinkCase{"Script", R"j({"privacyPolicyUrl": "javascript:alert(1)"})j", "not an https address", nullptr},
        LinkCase{"OtherFile", R"({"privacyPolicyUrl": "Pages/../../../etc/passwd"})", "not an https address", nullptr},
        LinkCase{"FileUrl", R"({"privacyPolicyUrl": "file:///etc/passwd"})", "not an https address", nullptr},
        LinkCase{"NoAddress", R"({})", "not an https address", nullptr},
        LinkCase{"NotText", R"({"privacyPolicyUrl": 7})", "Settings.json cannot be read", nullptr},
        LinkCase{"NoFile", "", "Settings.json is missing", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginSceneTest, TipPanelShowsItsMessageAndClosesOnSure)
{
    TipPanel* tip = nullptr;
    UIMgr::Instance()->ShowPanel<TipPanel>(E_UILayer::Top,
                                           engine::Delegate<TipPanel*>([&tip](TipPanel* p) { tip = p; }), true);
    // The panel arrives through the callback, so tip stays null until the frames have run.
    frames(2);
    ASSERT_NE(tip, nullptr);
    tip->ChangeInfo("专注值不足");
    ASSERT_TRUE(tip->txtInfo);
    EXPECT_EQ(tip->txtInfo->text(), "专注值不足");
    click("TipPanel", "imgBk/btnSure");
    // No frame is stepped after the click: the panel is hidden at once, and its object still
    // exists to be asked.
    EXPECT_FALSE(tip->gameObject()->activeSelf());
}
