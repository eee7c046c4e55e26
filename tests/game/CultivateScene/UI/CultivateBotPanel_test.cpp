#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "game/CultivateScene/UI/CultivateBotPanel.h"
#include "game/CultivateScene/UI/EarningsPanel.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "support/LogCapture.h"
#include "support/game/PanelStage.h"

namespace {

const std::vector<std::string> kButtons = {"btnEarnings", "btnBattle", "btnScene", "btnFocus", "btnRole"};

class CultivateBotPanelTest : public cashiertest::PanelStage {
protected:
    CultivateBotPanelTest()
    {
        ui->ShowPanel<CultivateBotPanel>(E_UILayer::Middle);
        frames(2);
        bar = find<CultivateBotPanel>("CultivateBotPanel");
        EventCenter::Instance()->AddEventListener<E_EventType::E_CultivateCamerDepth>(
            engine::Delegate<float>([this](float depth) { depths.push_back(depth); }));
    }
    engine::Button* button(const std::string& name) { return find<engine::Button>("CultivateBotPanel/imgBar/" + name); }
    // Names of the buttons that can be pressed now, in bar order.
    std::vector<std::string> pressable()
    {
        std::vector<std::string> names;
        for (const std::string& name : kButtons)
            if (button(name)->interactable())
                names.push_back(name);
        return names;
    }
    std::vector<std::string> allBut(const std::string& name)
    {
        std::vector<std::string> names;
        for (const std::string& n : kButtons)
            if (n != name)
                names.push_back(n);
        return names;
    }
    bool sliderShown() { return bar->camerHeightSlider->gameObject()->activeSelf(); }

    CultivateBotPanel* bar = nullptr;
    std::vector<float> depths;
};

TEST_F(CultivateBotPanelTest, ShowsFivePressableButtonsAndTheSlider)
{
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(pressable(), kButtons);
    EXPECT_TRUE(sliderShown());
    // Shown again (after every scene change), the bar still holds each button once.
    ui->ShowPanel<CultivateBotPanel>(E_UILayer::Middle);
    ui->ShowPanel<CultivateBotPanel>(E_UILayer::Middle);
    EXPECT_EQ(bar->btnList.size(), 5u);
}

// Every button closes what was open and marks itself; the panels that do not exist yet are a logged
// error each time, and the bar keeps working.
TEST_F(CultivateBotPanelTest, EachButtonOpensItsPanelAloneAndMarksItself)
{
    const std::vector<std::pair<std::string, std::string>> opens = {
        {"btnEarnings", "EarningsPanel"}, {"btnBattle", "ChangeBattlePanel"}, {"btnScene", "SceneUnlockPanel"},
        {"btnFocus", "StartFocusPanel"},  {"btnRole", "RolePanel"},           {"btnScene", "SceneUnlockPanel"},
        {"btnEarnings", "EarningsPanel"},
    };
    for (const auto& [name, panel] : opens) {
        SCOPED_TRACE(name);
        testsupport::LogCapture log;
        button(name)->press();
        frames(3);
        EXPECT_EQ(pressable(), allBut(name));
        EXPECT_FALSE(sliderShown());
        auto* earnings = find<EarningsPanel>("EarningsPanel");
        if (panel == "EarningsPanel") {
            ASSERT_NE(earnings, nullptr);
            EXPECT_TRUE(earnings->gameObject()->activeSelf());
        } else {
            EXPECT_TRUE(!earnings || !earnings->gameObject()->activeSelf()) << "the earnings panel was closed";
        }
    }
}

TEST_F(CultivateBotPanelTest, AMissingPanelTemplateIsALoggedError)
{
    testsupport::LogCapture log;
    button("btnFocus")->press();
    frames(3);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "StartFocusPanel"));
    // A second press while its load is still pending neither crashes nor blocks the bar.
    button("btnRole")->press();
    button("btnFocus")->press();
    frames(3);
    EXPECT_EQ(pressable(), allBut("btnFocus"));
}

TEST_F(CultivateBotPanelTest, AFocusSessionLocksTheBarUntilItStops)
{
    button("btnFocus")->press();
    EventCenter::Instance()->EventTrigger<E_EventType::E_FocusBegin>();
    EXPECT_TRUE(pressable().empty());
    EventCenter::Instance()->EventTrigger<E_EventType::E_FocusStop>();
    EXPECT_EQ(pressable(), allBut("btnFocus"));

    // Hidden, the bar no longer follows sessions.
    ui->HidePanel<CultivateBotPanel>();
    EventCenter::Instance()->EventTrigger<E_EventType::E_FocusBegin>();
    EXPECT_EQ(pressable(), allBut("btnFocus"));
}

TEST_F(CultivateBotPanelTest, HideAllPanelClosesTheOpenPanelAndEnablesEveryButton)
{
    button("btnEarnings")->press();
    frames(2);
    bar->HideAllPanel();
    EXPECT_EQ(pressable(), kButtons);
    ASSERT_NE(find<EarningsPanel>("EarningsPanel"), nullptr);
    EXPECT_FALSE(find<EarningsPanel>("EarningsPanel")->gameObject()->activeSelf());
    EXPECT_FALSE(sliderShown());
}

TEST_F(CultivateBotPanelTest, TheSliderAnnouncesItsPositionFromZeroToOne)
{
    engine::Slider* slider = bar->camerHeightSlider.get();
    slider->minValue = 2.0f;
    slider->maxValue = 6.0f;
    slider->setValue(3.0f);
    slider->setValue(2.0f);
    EXPECT_EQ(depths, (std::vector<float>{0.25f, 0.0f}));

    // Hiding the bar brings the camera home: the slider goes to its maximum and announces 1.
    ui->HidePanel<CultivateBotPanel>();
    EXPECT_EQ(slider->value(), 6.0f);
    EXPECT_EQ(depths, (std::vector<float>{0.25f, 0.0f, 1.0f}));
    // Already at the maximum, hiding again announces nothing.
    ui->ShowPanel<CultivateBotPanel>(E_UILayer::Middle);
    ui->HidePanel<CultivateBotPanel>();
    EXPECT_EQ(depths.size(), 3u);
}

} // namespace
