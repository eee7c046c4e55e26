/*
 * Drives the settings panel through its buttons and toggles and checks the shared focusTimeData,
 * the texts and the saved JSON. Each test opens the focus panel with chosen lengths and goes from
 * there to the settings. Step buttons change the stored lengths at once and keep them between 60
 * and 86400 seconds. Toggles save and act on the music with each change, and confirming returns to
 * the focus panel, which then shows the new lengths.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/Framework/Util/TextUtil.h"
#include "support/game/FocusPanels.h"

using focustest::FocusPanels;

namespace {

class SetFocusPanelTest : public FocusPanels {
protected:
    // Takes the player's way in, through the focus panel's settings button, so the toggles and
    // texts are filled as in play. The frames give the settings panel time to appear.
    void openSettings(int focusTime, int restTime, bool autoFocus = false)
    {
        open(focusTime, restTime, autoFocus);
        press("btuSet");
        frames(3);
        ASSERT_TRUE(shown(settings()));
    }
};

// From a stored length, some presses of one step button give a length, stored at once.
struct StepCase {
    // Also the suffix of the generated test name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    int stored;
    // The name also tells which length is meant: one containing "Focus" steps the focus time, any
    // other the rest time.
    const char* button;
    int presses;
    int expected;
};

class Limits : public SetFocusPanelTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Limits, StepsOfAMinuteStayWithinAMinuteAndADay)
{
    const StepCase& c = GetParam();
    bool isFocus = std::string(c.button).find("Focus") != std::string::npos;
    // The length under test gets the stored value, the other one an ordinary default.
    openSettings(isFocus ? c.stored : 1500, isFocus ? 300 : c.stored);
    for (int i = 0; i < c.presses; ++i)
        press(settings(), c.button);
    // Read without pressing confirm: each step is already in the shared data.
    const FocusTimeData& data = GameDataMgr::Instance()->focusTimeData;
    EXPECT_EQ(isFocus ? data.focusTime : data.restTime, c.expected);
    EXPECT_EQ((isFocus ? settings()->txtFocusTime : settings()->txtRestTime)->text(),
              std::string(isFocus ? "专注 " : "休息 ") +
                  TextUtil::SecondToHMS(c.expected, true, false, "时", "分", "秒"));
}

// A step is 60 seconds, cut off at the limits and not refused. From 90 one step down would give 30
// and stops at 60; from 86399 one step up would give 86459 and stops at 86400. Further presses
// stay there.
INSTANTIATE_TEST_SUITE_P(Steps, Limits,
                         ::testing::Values(StepCase{"FocusFrom120DownTo60", 120, "btuFocusReduce", 1, 60},
                                           StepCase{"FocusStaysAt60", 120, "btuFocusReduce", 2, 60},
                                           StepCase{"FocusFrom90DownTo60", 90, "btuFocusReduce", 1, 60},
                                           StepCase{"FocusUpToADay", 86340, "btuFocusAdd", 1, 86400},
                                           StepCase{"FocusStaysAtADay", 86340, "btuFocusAdd", 3, 86400},
                                           StepCase{"FocusStepsUp", 1500, "btuFocusAdd", 2, 1620},
                                           StepCase{"RestStepsDown", 300, "btuRestReduce", 2, 180},
                                           StepCase{"RestStaysAt60", 90, "btuRestReduce", 2, 60},
                                           StepCase{"RestStaysAtADay", 86399, "btuRestAdd", 2, 86400}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetFocusPanelTest, ConfirmSavesAndTheFocusPanelShowsTheNewLengths)
{
    openSettings(1500, 300);
    press(settings(), "btuFocusReduce");
    press(settings(), "btuRestAdd");
    press(settings(), "btuSetAccomplish");
    frames(1);
    EXPECT_FALSE(shown(settings()));
    EXPECT_TRUE(shown(focus()));
    // 1500 less one step is 1440, which is 24 minutes, and 300 plus one step is 360, which is 6
    // minutes.
    EXPECT_NE(savedFile("FocusTimeData.json").find("\"focusTime\":1440,\"restTime\":360"), std::string::npos)
        << savedFile("FocusTimeData.json");
    EXPECT_EQ(focus()->txtTime->text(), "24分0秒");
    EXPECT_EQ(focus()->txtTimeExplain->text(), "专注24分0秒休息6分0秒");
}

TEST_F(SetFocusPanelTest, TogglesChangeTheSettingsAndTheMusicAtOnceAndLeavingThroughTheBarSaves)
{
    openSettings(1500, 300);
    settings()->togAutoFocus->setIsOn(true);
    settings()->togBGM->setIsOn(false);
    const FocusTimeData& data = GameDataMgr::Instance()->focusTimeData;
    EXPECT_TRUE(data.autoFocus);
    EXPECT_FALSE(data.playBGM);
    EXPECT_FLOAT_EQ(MusicMgr::Instance()->BKMusicValue(), 0.0f);
    // Saved as each change is made: a crash with the panel open keeps them.
    EXPECT_NE(savedFile("FocusTimeData.json").find("\"autoFocus\":true,\"playBGM\":false"), std::string::npos)
        << savedFile("FocusTimeData.json");
    bar()->HideAllPanel();
    EXPECT_NE(savedFile("FocusTimeData.json").find("\"autoFocus\":true,\"playBGM\":false"), std::string::npos)
        << savedFile("FocusTimeData.json");
    settings()->togBGM->setIsOn(true);
    EXPECT_FLOAT_EQ(MusicMgr::Instance()->BKMusicValue(), 0.1f);
}

TEST_F(SetFocusPanelTest, ShowingReadsTheStoredSettingsIntoTheToggles)
{
    GameDataMgr::Instance()->focusTimeData.playBGM = false;
    openSettings(1500, 300, true);
    EXPECT_TRUE(settings()->togAutoFocus->isOn());
    EXPECT_FALSE(settings()->togBGM->isOn());
    // Setting a toggle from the stored value must not write a changed value back, or merely
    // opening the panel would turn the music on again.
    EXPECT_FALSE(GameDataMgr::Instance()->focusTimeData.playBGM);
}

} // namespace
