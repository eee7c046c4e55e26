#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Framework/EventCenter/EventCenter.h"
#include "game/Framework/Util/TextUtil.h"
#include "support/game/FocusPanels.h"

using focustest::FocusPanels;

namespace {

// Builds the expected caption with the same formatter and unit texts for both panels, so that the
// cases compare whole strings and not parsed numbers.
std::string Rest(int s)
{
    return "休息中 " + TextUtil::SecondToHMS(s, true, false, "时", "分", "秒");
}

class StartRestPanelTest : public FocusPanels {
protected:
    /// A three-second session, ending in the rest.
    void focusThenRest(int restTime, bool autoFocus = false)
    {
        // The session length of 3 matches the three frames below; a longer session would still be
        // running when the assertion looks for the rest.
        open(3, restTime, autoFocus);
        press("btuStartFocus");
        frames(3);
        ASSERT_TRUE(shown(rest()));
    }
    /// One second of game time at the rest's frame rate.
    void oneSecond() { seconds(1.0); }
    /// Frames until the rest panel hides (at most a minute of them).
    void untilRestHides()
    {
        // The frame limit keeps a rest that never hides from hanging the test; the expectations
        // after the call then fail instead.
        for (int frame = 0; frame < 24 * 60 && shown(rest()); ++frame)
            frames(1);
    }
};

TEST_F(StartRestPanelTest, TheCountdownShowsOnBothPanelsEverySecondAndEndsWithTheChime)
{
    focusThenRest(5);
    EXPECT_EQ(rest()->txtTime->text(), Rest(5));
    EXPECT_EQ(rest()->transform()->parent()->gameObject()->name(), "Top");
    std::vector<std::string> restShown, focusShown;
    std::size_t chimesBeforeEnd = 0;
    for (int frame = 0; frame < 24 * 10 && shown(rest()); ++frame) {
        std::string before = rest()->txtTime->text();
        chimesBeforeEnd = MusicMgr::Instance()->SoundCount();
        frames(1);
        if (rest()->txtTime->text() != before) {
            restShown.push_back(rest()->txtTime->text());
            focusShown.push_back(focus()->txtTime->text());
        }
    }
    EXPECT_EQ(restShown, (std::vector<std::string>{Rest(4), Rest(3), Rest(2), Rest(1), Rest(0)}));
    EXPECT_EQ(focusShown, (std::vector<std::string>{Rest(4), Rest(3), Rest(2), Rest(1), "3秒"}))
        << "mirrored every second, then back to Ready in the same second as the last tick";
    EXPECT_FALSE(shown(rest()));
    EXPECT_EQ(rest()->nowRestTime, 5);
    EXPECT_EQ(focus()->txtStart->text(), "开始专注");
    EXPECT_EQ(focus()->phase, StartFocusPanel::Phase::Ready);
    EXPECT_TRUE(focus()->btuSet->interactable());
    frames(2);
    EXPECT_EQ(MusicMgr::Instance()->SoundCount(), chimesBeforeEnd + 1) << "the rest's end chime";
    EXPECT_FLOAT_EQ(MusicMgr::Instance()->SoundValue(), 0.1f);
}

TEST_F(StartRestPanelTest, SkippingCancelsTheCountdownWithoutTheChime)
{
    focusThenRest(5);
    oneSecond();
    oneSecond();
    frames(2);
    std::size_t chimes = MusicMgr::Instance()->SoundCount();
    press("btuStartFocus");
    EXPECT_FALSE(shown(rest()));
    EXPECT_EQ(rest()->nowRestTime, 5);
    EXPECT_EQ(focus()->txtStart->text(), "开始专注");
    EXPECT_EQ(focus()->txtTime->text(), "3秒");
    // Ten seconds outlast the five-second rest, so a countdown still running would have ticked and
    // chimed by now.
    seconds(10);
    EXPECT_EQ(MusicMgr::Instance()->SoundCount(), chimes) << "no end chime";
    EXPECT_EQ(focus()->txtTime->text(), "3秒") << "no further ticks";
    EXPECT_EQ(rest()->nowRestTime, 5);
}

// Notes whether the rest panel was still on screen when the next session began.
class BeginWatch {
public:
    explicit BeginWatch(FocusPanels* fixture, std::function<bool()> restShown) : m_restShown(std::move(restShown))
    {
        (void)fixture;
        // Registered after the first session has begun, so the list holds later begins alone.
        EventCenter::Instance()->AddEventListener<E_EventType::E_FocusBegin>(this, &BeginWatch::Begin);
    }
    std::vector<bool> restShownAtBegin;

private:
    void Begin() { restShownAtBegin.push_back(m_restShown()); }
    std::function<bool()> m_restShown;
};

TEST_F(StartRestPanelTest, AutomaticFocusStartsTheNextSessionBeforeTheRestPanelHides)
{
    focusThenRest(3, true);
    BeginWatch watch(this, [this] { return shown(rest()); });
    untilRestHides();
    // A single entry proves one begin, and its value that the rest panel was still visible then.
    EXPECT_EQ(watch.restShownAtBegin, std::vector<bool>{true});
    EXPECT_FALSE(shown(rest()));
    EXPECT_TRUE(shown(focus()));
    EXPECT_EQ(focus()->txtStart->text(), "暂停专注");
    for (auto& btn : bar()->btnList)
        EXPECT_FALSE(btn->interactable()) << btn->gameObject()->name();
    EXPECT_EQ(focus()->txtTime->text(), "3秒");
    frames(2);
    EXPECT_EQ(focus()->txtTime->text(), "1秒");
    EXPECT_FALSE(shown(rest()));
    frames(1);
    EXPECT_TRUE(shown(rest())) << "the second session ended and rests again";
}

TEST_F(StartRestPanelTest, TheAutomaticFocusInForceIsTheOneStoredWhenTheRestBegan)
{
    focusThenRest(3, false);
    // Changed in mid-rest on purpose: the rest began with false, so it must still end in the Ready
    // state.
    GameDataMgr::Instance()->focusTimeData.autoFocus = true;
    untilRestHides();
    EXPECT_FALSE(shown(rest()));
    EXPECT_EQ(focus()->txtStart->text(), "开始专注");
    EXPECT_EQ(focus()->txtTime->text(), "3秒");
}

TEST_F(StartRestPanelTest, AutomaticFocusReopensTheFocusPanelClosedDuringTheRest)
{
    focusThenRest(3, true);
    // Hides the focus panel while the rest goes on counting, so its end has to show the panel
    // again before starting.
    bar()->HideAllPanel();
    ASSERT_FALSE(shown(focus()));
    untilRestHides();
    EXPECT_TRUE(shown(focus()));
    EXPECT_EQ(focus()->txtStart->text(), "暂停专注");
    EXPECT_EQ(focus()->txtTime->text(), "3秒");
}

} // namespace
