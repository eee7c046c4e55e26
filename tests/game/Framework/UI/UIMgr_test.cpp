/*
 * Checks UIMgr, which loads panel templates by type name, puts the panels on canvas layers and
 * shows, hides and hands them out. The fixture packs the real UI templates together with a small
 * made-up panel before it asks for the manager. A panel's template arrives some frames after the
 * request, so most tests call ShowPanel, let frames pass and then look at the scene. TestPanel
 * counts its show and hide calls, and Waiter keeps the panels that callbacks deliver, which shows
 * whether a callback ran at all.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Framework/UI/UIMgr.h"
#include "game/GameSetup.h"
#include "support/LogCapture.h"
#include "support/WorldFixture.h"
#include "support/packer/PackedData.h"

namespace fs = std::filesystem;
using engine::LogLevel;

namespace {

class TestPanel : public BasePanel {
public:
    int shown = 0;
    int hidden = 0;
    std::vector<std::string> clicks;
    void ShowMe() override { ++shown; }
    void HideMe() override { ++hidden; }
    void ClickBtn(const std::string& name) override { clicks.push_back(name); }
    // Gives the tests the size of the control table inherited from BasePanel, to see how many
    // children were collected.
    int controls() const { return int(controlDic.size()); }
};

// Registered, but the "ui" package has no template for it.
class AbsentPanel : public BasePanel {
public:
    void ShowMe() override {}
    void HideMe() override {}
};

// Wrongly registered under the test panel's name.
class TwinPanel : public BasePanel {
public:
    void ShowMe() override {}
    void HideMe() override {}
};

class Waiter {
public:
    std::vector<TestPanel*> got;
    void Take(TestPanel* p) { got.push_back(p); }
    engine::Delegate<TestPanel*> cb() { return engine::Delegate<TestPanel*>(this, &Waiter::Take); }
};

// The children cover the cases of control collection: two buttons with the same name, a toggle
// with the default name Background, and a text with a name of its own.
constexpr const char* kPanel = R"({
  "name": "TestPanel", "transform": {"type": "RectTransform"},
  "components": [{"type": "TestPanel"}],
  "children": [
    {"name": "btnGo", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "btnGo", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "Background", "transform": {"type": "RectTransform"}, "components": [{"type": "Toggle"}]},
    {"name": "txtTitle", "transform": {"type": "RectTransform"}, "components": [{"type": "Text", "text": "标题"}]}
  ]
})";

// The real built-in UI templates and a "ui" package holding the test panel.
class UIMgrTest : public testsupport::WorldFixture {
protected:
    UIMgrTest()
    {
        GameSetup::registerTypes();
        engine::TypeRegistry::add<TestPanel>("TestPanel");
        engine::TypeRegistry::add<AbsentPanel>("AbsentPanel");
        for (const char* name : {"UICamera", "Canvas", "EventSystem"})
            data.source(std::string("Resources/UI/") + name + ".json",
                        testsupport::TempDataFolders::readFile(fs::path(GROVE_SOURCE_DIR) / "assets/Resources/UI" /
                                                               (std::string(name) + ".json")));
        data.source("Packages/ui/TestPanel.json", kPanel);
        EXPECT_EQ(data.pack(), "");
        // Fetched last: the manager builds its camera, canvas and event system from the packed
        // templates, so types and data must be in place before this call.
        ui = UIMgr::Instance();
    }
    // Looks the panel up by object name in the world and not through the manager, so the answer
    // does not depend on the manager's own records. Null means that no such object was found.
    TestPanel* panel()
    {
        engine::GameObject* o = engine::GameObject::Find("TestPanel");
        return o ? o->GetComponent<TestPanel>() : nullptr;
    }
    // Searches all four layers, so a duplicate is counted even if it landed on a different layer
    // from the first. A missing layer adds nothing.
    int panelCount()
    {
        int n = 0;
        for (int l = 0; l < 4; ++l) {
            engine::GameObject* layer = ui->GetLayerFather(E_UILayer(l));
            for (int i = 0; layer && i < layer->childCount(); ++i)
                n += layer->child(i)->name() == "TestPanel";
        }
        return n;
    }

    testsupport::PackedData data;
    UIMgr* ui = nullptr;
};

} // namespace

TEST_F(UIMgrTest, BuildsTheCameraCanvasLayersAndEventSystemOnce)
{
    ASSERT_TRUE(ui->uiCamera);
    for (const char* name : {"Bottom", "Middle", "Top", "System"})
        EXPECT_NE(engine::GameObject::Find(name), nullptr) << name;
    // 7 lies beyond the four layers and must give null, not some other layer.
    EXPECT_EQ(ui->GetLayerFather(E_UILayer(7)), nullptr);
    EXPECT_NE(engine::GameObject::Find("EventSystem"), nullptr);
    EXPECT_EQ(ui->uiCamera->gameObject()->scene(), world().persistentScene());
}

TEST_F(UIMgrTest, ShowCreatesThePanelOnItsLayerInALaterFrameAndCallsBack)
{
    Waiter w;
    ui->ShowPanel<TestPanel>(E_UILayer::Top, w.cb());
    // The template has only been requested so far; no panel is created inside the ShowPanel call
    // itself.
    EXPECT_EQ(panel(), nullptr);
    frames(2);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->transform()->parent()->gameObject()->name(), "Top");
    EXPECT_EQ(panel()->shown, 1);
    EXPECT_EQ(w.got, std::vector<TestPanel*>{panel()});
}

TEST_F(UIMgrTest, HideBeforeTheTemplateArrivesCreatesNothing)
{
    Waiter w;
    ui->ShowPanel<TestPanel>(E_UILayer::Middle, w.cb());
    // There is no panel to hide yet, so this has to cancel the pending show, including its
    // callback.
    ui->HidePanel<TestPanel>();
    frames(3);
    EXPECT_EQ(panelCount(), 0);
    EXPECT_TRUE(w.got.empty());
    // The entry went with the discarded template: a new show loads afresh.
    ui->ShowPanel<TestPanel>();
    frames(3);
    EXPECT_EQ(panelCount(), 1);
}

TEST_F(UIMgrTest, ShowHideShowWhileLoadingMakesOnePanelAndRunsOnlyTheLastCallback)
{
    Waiter first, second;
    ui->ShowPanel<TestPanel>(E_UILayer::Middle, first.cb());
    ui->HidePanel<TestPanel>();
    // The hide cancelled the first show, so its callback is dropped for good. This show takes over
    // the loading and must not add a second panel.
    ui->ShowPanel<TestPanel>(E_UILayer::Middle, second.cb());
    frames(3);
    EXPECT_EQ(panelCount(), 1);
    EXPECT_TRUE(first.got.empty());
    EXPECT_EQ(second.got.size(), 1u);
}

TEST_F(UIMgrTest, ShowingAVisiblePanelAgainRunsShowMeWithoutDuplicating)
{
    ui->ShowPanel<TestPanel>();
    frames(2);
    // The panel exists by now, so the call takes effect at once, without a frame in between: shown
    // goes from 1 to 2.
    ui->ShowPanel<TestPanel>();
    EXPECT_EQ(panel()->shown, 2);
    EXPECT_EQ(panelCount(), 1);
}

TEST_F(UIMgrTest, AHiddenPanelComesBackOnTheLayerOfItsFirstCreation)
{
    ui->ShowPanel<TestPanel>(E_UILayer::Bottom);
    frames(2);
    TestPanel* p = panel();
    // Without the destroy argument the object is only deactivated, so p stays valid for the rest
    // of the test.
    ui->HidePanel<TestPanel>();
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_EQ(p->hidden, 1);
    Waiter w;
    ui->GetPanel<TestPanel>(w.cb());
    EXPECT_EQ(w.got.size(), 1u) << "a hidden panel is still handed out";
    // The System layer requested here has no effect, because an existing panel keeps its parent.
    ui->ShowPanel<TestPanel>(E_UILayer::System);
    EXPECT_TRUE(p->gameObject()->activeSelf());
    EXPECT_EQ(p->transform()->parent()->gameObject()->name(), "Bottom");
}

TEST_F(UIMgrTest, GetPanelOfANeverShownTypeDoesNothing)
{
    testsupport::LogCapture log;
    Waiter w;
    ui->GetPanel<TestPanel>(w.cb());
    frames(2);
    EXPECT_TRUE(w.got.empty());
    // Asking for a panel that was never shown counts as normal use, so it must not be logged as an
    // error either.
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(UIMgrTest, DestroyingHideLoadsAFreshCopyNextTime)
{
    ui->ShowPanel<TestPanel>();
    frames(2);
    // A plain pointer could not tell that its panel is gone; the Ref tests false once the panel
    // has been destroyed.
    engine::Ref<TestPanel> old(panel());
    ui->HidePanel<TestPanel>(true);
    frames(1);
    EXPECT_FALSE(old);
    ui->ShowPanel<TestPanel>();
    frames(2);
    ASSERT_NE(panel(), nullptr);
    // The old copy would stand at 2 by now, so a count of 1 proves that this is a new panel.
    EXPECT_EQ(panel()->shown, 1);
    EXPECT_EQ(panel()->controls(), 2);
}

TEST_F(UIMgrTest, ControlsAreCollectedByFirstNameAndDefaultNamesAreSkipped)
{
    ui->ShowPanel<TestPanel>();
    frames(2);
    TestPanel* p = panel();
    EXPECT_EQ(p->controls(), 2) << "btnGo once and txtTitle; the Background toggle is not collected";
    // Children 0 and 1 are both called btnGo. Only the first was connected to ClickBtn, so a press
    // on the second records nothing.
    engine::GameObject* second = p->gameObject()->child(1);
    second->GetComponent<engine::Button>()->press();
    EXPECT_TRUE(p->clicks.empty()) << "the second button of the same name is dead";
    p->gameObject()->child(0)->GetComponent<engine::Button>()->press();
    EXPECT_EQ(p->clicks, std::vector<std::string>{"btnGo"});
    EXPECT_EQ(p->GetControl<engine::Text>("txtTitle")->text(), "标题");

    testsupport::LogCapture log;
    // Two different misses with a message each: Background has no entry at all, while btnGo below
    // has one, but not of type Image.
    EXPECT_EQ(p->GetControl<engine::Toggle>("Background"), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "不存在对应名字Background的组件"));
    EXPECT_EQ(p->GetControl<engine::Image>("btnGo"), nullptr) << "the name is registered once, for the button";
    EXPECT_TRUE(log.contains(LogLevel::Error, "不存在对应名字btnGo类型为Image的组件"));
}

TEST_F(UIMgrTest, AMissingPanelTemplateIsLoggedAndNeverHangsOrCrashes)
{
    testsupport::LogCapture log;
    ui->ShowPanel<AbsentPanel>();
    frames(3);
    EXPECT_TRUE(log.contains(LogLevel::Error, "AbsentPanel"));
    // Shows the panel again after the failed load, to check that whatever the first attempt left
    // behind does not upset a second one.
    ui->ShowPanel<AbsentPanel>();
    frames(2);
}

// A panel entry found under another type's name is a registration mistake: it stops the program
// instead of handing out the wrong panel.
TEST_F(UIMgrTest, TwoPanelTypesUnderOneNameStopTheProgram)
{
    ui->ShowPanel<TestPanel>();
    frames(2);
    // EXPECT_DEATH runs the block in a child process, so neither the false registration nor the
    // abort reaches this one. It passes if the child dies and its error output matches the text.
    EXPECT_DEATH(
        {
            engine::TypeRegistry::add<TwinPanel>("TestPanel");
            ui->HidePanel<TwinPanel>();
        },
        "two panel types are registered under one name");
}
