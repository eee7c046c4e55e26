/*
 * Runs focus sessions through the panel's buttons, with each frame counting as one second, and
 * checks phase, payments, sun, sleep and events. A session goes from Ready to Running, may pause
 * and resume, and ends in Resting, or in RestDue when the panel is hidden at the end. Each second
 * pays one focus and is saved. Tests read the state from the live panel and the balance from the
 * saved file, so both memory and disk are covered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/os/DurableFile.h"
#include "engine/os/Platform.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "game/Framework/Timer/UpdateTimer.h"
#include "game/Framework/Util/TextUtil.h"
#include "support/LogCapture.h"
#include "support/game/FocusPanels.h"

using focustest::FocusPanels;

namespace {

// Formats seconds with the panel's own units, so that tests can name a length such as 55 instead
// of its text.
std::string HMS(int s)
{
    return TextUtil::SecondToHMS(s, true, false, "时", "分", "秒");
}

using Phase = StartFocusPanel::Phase;

const char* PhaseName(Phase phase)
{
    switch (phase) {
    case Phase::Ready:
        return "Ready";
    case Phase::Running:
        return "Running";
    case Phase::Paused:
        return "Paused";
    case Phase::RestDue:
        return "RestDue";
    case Phase::Resting:
        return "Resting";
    }
    // Reached only by a value outside the enum. With no default label, a compiler can warn when a
    // new phase is not handled above.
    return "?";
}

// The panel's phase and what the player sees with it, plus the session mode around it.
struct State {
    Phase phase;
    // True while the panel holds a countdown key, running or paused. It tells a paused session
    // from a ready one, which look the same to the player.
    bool hasCountdown;
    std::string caption;
    // Whether the settings button can be pressed; the next field says the same of the reset
    // button.
    bool set;
    bool reset;
    int frameRate;
    bool joystick;
};

// GoogleTest uses this to print a State when a comparison fails. It must stay in the namespace of
// State to be found.
std::ostream& operator<<(std::ostream& os, const State& s)
{
    return os << "{" << PhaseName(s.phase) << ", countdown " << s.hasCountdown << ", \"" << s.caption << "\", set "
              << s.set << ", reset " << s.reset << ", fps " << s.frameRate << ", joystick " << s.joystick << "}";
}
// A field added to State has to be added here too, or a difference in it would pass unnoticed.
bool operator==(const State& a, const State& b)
{
    return a.phase == b.phase && a.hasCountdown == b.hasCountdown && a.caption == b.caption && a.set == b.set &&
           a.reset == b.reset && a.frameRate == b.frameRate && a.joystick == b.joystick;
}

// The expected states. Ready and Paused differ only in phase and countdown. Running alone drops to
// one frame a second, hides the joystick and blocks the settings, while Resting blocks both
// settings and reset. RestDue has no constant here, as its test checks the phase directly.
const State kReady{Phase::Ready, false, "开始专注", true, true, 24, true};
const State kRunning{Phase::Running, true, "暂停专注", false, true, 1, false};
const State kPaused{Phase::Paused, true, "开始专注", true, true, 24, true};
const State kResting{Phase::Resting, false, "跳过休息", false, false, 24, true};

// Records the focus events with what the world looked like when each was raised.
class EventLog {
public:
    // The snapshot is taken inside each handler, so it records what was already done when the
    // event was raised. All three events append to one list, which therefore also keeps their
    // order.
    explicit EventLog(std::function<std::string()> snapshot) : m_snapshot(std::move(snapshot))
    {
        EventCenter* events = EventCenter::Instance();
        events->AddEventListener<E_EventType::E_FocusBegin>(this, &EventLog::Begin);
        events->AddEventListener<E_EventType::E_FocusEnd>(this, &EventLog::End);
        events->AddEventListener<E_EventType::E_FocusStop>(this, &EventLog::Stop);
    }
    std::vector<std::string> seen;

private:
    void Begin() { seen.push_back("begin " + m_snapshot()); }
    void End() { seen.push_back("end " + m_snapshot()); }
    void Stop() { seen.push_back("stop " + m_snapshot()); }
    std::function<std::string()> m_snapshot;
};

class StartFocusPanelTest : public FocusPanels {
protected:
    State state()
    {
        StartFocusPanel* p = focus();
        engine::GameObject* joystick = engine::GameObject::Find("JoystickPanel");
        // The countdown is read from its key, where 0 means none. A joystick panel that cannot be
        // found counts as hidden.
        return {p->phase,
                p->focusKeyId != 0,
                p->txtStart->text(),
                p->btuSet->interactable(),
                p->btuReset->interactable(),
                engine::Time::targetFrameRate(),
                joystick && joystick->activeSelf()};
    }
    int savedFocus()
    {
        std::string text = savedFile("MoneyData.json");
        auto at = text.find("\"focus\":");
        // Skips the 8 characters of the quoted name and its colon, and the conversion stops at the
        // first character that is not a digit. -1 means the name was not found, which no expected
        // balance equals.
        return at == std::string::npos ? -1 : std::stoi(text.substr(at + 8));
    }
    /// Runs a whole session of `n` one-second steps.
    void runSession(int n) { frames(n); }
};

// Each case: the buttons pressed from Ready (frames between them), then the state they lead to.
struct TransitionCase {
    const char* name;
    // Button names, or one of two words: "wait" lets 5 seconds pass and "end" runs the full 60.
    std::vector<const char*> steps;
    State expected;
    // The time the panel should show at the end; a negative value skips that check.
    int shownSeconds;
};

class StateTable : public StartFocusPanelTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(StateTable, ButtonsLeadToTheStatesOfTheTable)
{
    // Both lengths are 60 seconds, which the word "end" and the seconds in the table depend on.
    open(60, 60);
    for (const char* step : GetParam().steps) {
        if (std::string(step) == "end")
            frames(60);
        else if (std::string(step) == "wait")
            frames(5);
        else
            press(step);
    }
    // Compares the whole state at once, so a step that sets the right phase but leaves a button or
    // the frame rate behind still fails.
    EXPECT_EQ(state(), GetParam().expected);
    if (GetParam().shownSeconds >= 0) {
        EXPECT_EQ(focus()->txtTime->text(), HMS(GetParam().shownSeconds));
    }
}

// In PausedStartResumes, five seconds bring 60 down to 55, the pause holds it there for the next
// wait, and five more after resuming give 50. A finished session shows 60 again, the length of the
// next one. Reset while running pauses as well as rewinds.
INSTANTIATE_TEST_SUITE_P(
    Transitions, StateTable,
    ::testing::Values(
        TransitionCase{"ShownIsReady", {}, kReady, 60},
        TransitionCase{"StartRuns", {"btuStartFocus", "wait"}, kRunning, 55},
        TransitionCase{"StartAgainPauses", {"btuStartFocus", "wait", "btuStartFocus", "wait"}, kPaused, 55},
        TransitionCase{"PausedStartResumes",
                       {"btuStartFocus", "wait", "btuStartFocus", "wait", "btuStartFocus", "wait"},
                       kRunning,
                       50},
        TransitionCase{
            "ResetWhileRunningPausesAtFullLength", {"btuStartFocus", "wait", "btuReset", "wait"}, kPaused, 60},
        TransitionCase{
            "ResetWhilePausedKeepsPaused", {"btuStartFocus", "wait", "btuStartFocus", "btuReset"}, kPaused, 60},
        TransitionCase{"ResetInReadyStaysReady", {"btuReset"}, kReady, 60},
        TransitionCase{"CountdownEndRests", {"btuStartFocus", "end"}, kResting, 60},
        TransitionCase{"StartInRestingSkips", {"btuStartFocus", "end", "btuStartFocus"}, kReady, 60},
        TransitionCase{
            "SettingsAndResetAreOffWhileResting", {"btuStartFocus", "end", "btuReset", "btuSet"}, kResting, 60}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartFocusPanelTest, SixtySecondSessionPaysSixtyFocusSavedAfterEverySecond)
{
    open(60, 60);
    ASSERT_EQ(GameDataMgr::Instance()->moneyData.focus, 10000);
    press("btuStartFocus");
    for (int k = 1; k <= 60; ++k) {
        frames(1);
        // The file is read after each second, so a loss of the process would cost no more than the
        // second in progress. It is fatal because one missed payment would make all later steps
        // fail too.
        ASSERT_EQ(savedFocus(), 10000 + k) << "after step " << k;
        if (k < 60) {
            EXPECT_EQ(focus()->txtTime->text(), HMS(60 - k));
            // The sun makes one full turn in a minute, 6 degrees a second: 60 degrees after step
            // 10. The last step is checked after the loop, because ending the session puts the sun
            // and the sleep setting back.
            EXPECT_NEAR(sunDegrees(), std::fmod(6.0f * float(k), 360.0f), 0.01f) << "after step " << k;
            EXPECT_EQ(engine::Platform::sleepTimeout(), engine::ScreenSleep::Never);
        }
    }
    EXPECT_EQ(state(), kResting);
    EXPECT_EQ(GameDataMgr::Instance()->moneyData.focus, 10060);
    EXPECT_EQ(sunDegrees(), 0.0f);
    EXPECT_EQ(engine::Platform::sleepTimeout(), engine::ScreenSleep::SystemDefault);
    frames(10);
    EXPECT_EQ(savedFocus(), 10060) << "a finished session pays nothing more";
}

TEST_F(StartFocusPanelTest, APausedSessionPaysNothingAndResumesWhereItStopped)
{
    open(60, 60);
    press("btuStartFocus");
    frames(10);
    press("btuStartFocus");
    // These seconds pass while paused and must add nothing. The 10 paid before and the 50 after
    // resuming make the full 60.
    frames(48);
    EXPECT_EQ(savedFocus(), 10010);
    EXPECT_EQ(focus()->txtTime->text(), HMS(50));
    press("btuStartFocus");
    frames(50);
    EXPECT_EQ(state(), kResting);
    EXPECT_EQ(savedFocus(), 10060);
}

TEST_F(StartFocusPanelTest, EndShowsTheRestPanelThenRaisesEndThenStopInSessionOffMode)
{
    open(3, 60);
    // Listens before the start so that the begin event is caught as well.
    EventLog log([this] {
        StartRestPanel* r = rest();
        return std::string(shown(r) ? "rest shown" : "no rest") + ", fps " +
               std::to_string(engine::Time::targetFrameRate()) + ", sun " + std::to_string(int(sunDegrees())) +
               ", sleep " + (engine::Platform::sleepTimeout() == engine::ScreenSleep::Never ? "never" : "default") +
               ", volume " + std::to_string(MusicMgr::Instance()->SoundValue()).substr(0, 3);
    });
    press("btuStartFocus");
    frames(3);
    // The mode is switched before each event is raised: begin already sees 1 frame a second and
    // the low volume, while end and stop already see the normal mode and the sun at home. The rest
    // panel has to be shown before the end event, because it starts its rest on hearing it.
    EXPECT_EQ(log.seen, (std::vector<std::string>{
                            "begin no rest, fps 1, sun 0, sleep never, volume 0.1",
                            "end rest shown, fps 24, sun 0, sleep default, volume 0.5",
                            "stop rest shown, fps 24, sun 0, sleep default, volume 0.5",
                        }));
    frames(3);
    EXPECT_EQ(MusicMgr::Instance()->SoundCount(), 1u) << "the chime";
    EXPECT_NE(rest()->restKeyId, 0) << "the rest panel heard E_FocusEnd";
}

TEST_F(StartFocusPanelTest, ASessionEndingWhileThePanelIsAwayTakesTheRestInAtTheNextPress)
{
    open(3, 60);
    press("btuStartFocus");
    // The countdown goes on without the panel, but its end cannot open the rest in the usual way.
    UIMgr::Instance()->HidePanel<StartFocusPanel>();
    frames(3);
    EXPECT_EQ(focus()->phase, Phase::RestDue);
    UIMgr::Instance()->ShowPanel<StartFocusPanel>();
    // This press enters the rest that was due instead of starting a new session. The next press
    // skips that rest.
    press("btuStartFocus");
    EXPECT_EQ(state(), kResting);
    press("btuStartFocus");
    EXPECT_EQ(state(), kReady);
}

TEST_F(StartFocusPanelTest, PauseAndResetRaiseStopAndPutTheSunHome)
{
    open(60, 60);
    EventLog log([this] { return std::to_string(int(sunDegrees())); });
    press("btuStartFocus");
    frames(5);
    press("btuStartFocus");
    press("btuStartFocus");
    frames(2);
    press("btuReset");
    // Pausing after 5 seconds leaves the sun at 30 degrees, and resuming begins from there. Two
    // more seconds would bring it to 42, but reset puts it home before it raises stop, so the last
    // entry is 0.
    EXPECT_EQ(log.seen, (std::vector<std::string>{"begin 0", "stop 30", "begin 30", "stop 0"}));
    EXPECT_EQ(sunDegrees(), 0.0f);
    EXPECT_EQ(engine::Platform::sleepTimeout(), engine::ScreenSleep::SystemDefault);
}

TEST_F(StartFocusPanelTest, ResetRewindsTheSameCountdownToTheFullLength)
{
    open(60, 60);
    press("btuStartFocus");
    frames(20);
    // Reset rewinds the countdown in place. A new key would mean a second countdown had been made.
    int key = focus()->focusKeyId;
    press("btuReset");
    EXPECT_EQ(focus()->focusKeyId, key);
    press("btuStartFocus");
    EXPECT_EQ(focus()->focusKeyId, key) << "resumed, not created";
    frames(59);
    EXPECT_EQ(focus()->txtTime->text(), HMS(1));
    frames(1);
    EXPECT_EQ(state(), kResting);
    // Reset takes nothing back: the 20 seconds before it and the full 60 after it are all paid.
    EXPECT_EQ(savedFocus(), 10080);
}

TEST_F(StartFocusPanelTest, ShowingAgainWhilePausedShowsTheCountdownsOwnRemainingTime)
{
    open(60, 60);
    press("btuStartFocus");
    frames(20);
    press("btuStartFocus");
    UIMgr::Instance()->HidePanel<StartFocusPanel>();
    // Changes the stored length while a session is paused. Showing the panel must keep the 40
    // seconds left of the old 60 and leave the new length for the next session.
    GameDataMgr::Instance()->focusTimeData.focusTime = 120;
    UIMgr::Instance()->ShowPanel<StartFocusPanel>();
    EXPECT_EQ(focus()->txtTime->text(), HMS(40));
    press("btuStartFocus");
    frames(39);
    EXPECT_EQ(focus()->txtTime->text(), HMS(1));
    frames(1);
    EXPECT_EQ(state(), kResting);
    EXPECT_EQ(focus()->nowFocusTime, 120) << "the next session has the new length";
}

TEST_F(StartFocusPanelTest, ResetAfterTheLengthChangedCountsTheLengthItShows)
{
    open(60, 60);
    press("btuStartFocus");
    frames(5);
    press("btuStartFocus");
    UIMgr::Instance()->HidePanel<StartFocusPanel>();
    GameDataMgr::Instance()->focusTimeData.focusTime = 120;
    UIMgr::Instance()->ShowPanel<StartFocusPanel>();
    // Unlike resuming, reset takes the new length. The countdown itself has to be moved to 120
    // along with the text, or the session would end after 60 seconds while showing more.
    press("btuReset");
    EXPECT_EQ(focus()->txtTime->text(), HMS(120));
    EXPECT_EQ(state(), kPaused);
    press("btuStartFocus");
    frames(119);
    EXPECT_EQ(focus()->txtTime->text(), HMS(1));
    frames(1);
    EXPECT_EQ(state(), kResting);
}

TEST_F(StartFocusPanelTest, ACountBelowZeroEndsTheSession)
{
    open(60, 60);
    press("btuStartFocus");
    frames(1);
    // Puts the panel's own count far below the time the countdown has left, so the two no longer
    // agree.
    focus()->nowFocusTime = 1;
    frames(2);
    EXPECT_EQ(state(), kResting);
    // The timer has to stop along with the session. One second is paid before the change and two
    // after it, which makes 10003, and the five frames that follow pay nothing.
    EXPECT_FALSE(UpdateTimer::Instance()->isCountingDown);
    frames(5);
    EXPECT_EQ(savedFocus(), 10003);
}

TEST_F(StartFocusPanelTest, ShowAndHideReturnTheSunToTheIdentity)
{
    // Turned one radian off before showing, and again before hiding, so each of the two has to put
    // it back by itself.
    light->transform()->setRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
    open(60, 60);
    EXPECT_EQ(sunDegrees(), 0.0f);
    light->transform()->setRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
    UIMgr::Instance()->HidePanel<StartFocusPanel>();
    EXPECT_EQ(sunDegrees(), 0.0f);
}

TEST_F(StartFocusPanelTest, WithoutALightTheSessionRunsAndTheMissingSunIsLogged)
{
    engine::Object::Destroy(light);
    // Destruction takes effect with a frame, so the light is gone before the panel looks for it.
    // The capture starts before the panel opens, in time for the error.
    frames(1);
    testsupport::LogCapture logs;
    open(3, 60);
    EXPECT_TRUE(logs.contains(engine::LogLevel::Error, "\"light\""));
    press("btuStartFocus");
    frames(3);
    EXPECT_EQ(state(), kResting);
    // All three seconds are paid: the sun is only decoration, and the session does not depend on
    // it.
    EXPECT_EQ(savedFocus(), 10003);
}

TEST_F(StartFocusPanelTest, SettingsButtonSwapsTheFocusPanelForTheSettings)
{
    open(60, 60);
    press("btuSet");
    frames(3);
    EXPECT_FALSE(shown(focus()));
    ASSERT_TRUE(shown(settings()));
    EXPECT_EQ(settings()->transform()->parent()->gameObject()->name(), "Bottom");
}

// What the disk holds of the money file: whether its text or its name could still be lost to a
// power cut, and whether a payment ever waited for its flush.
struct MoneyOnDisk {
    // The money text was written to the temporary file and not flushed since.
    bool textUnflushed = false;
    // The renamed file is in place, but its folder was not flushed since, so the new name could
    // still be lost.
    bool nameUnflushed = false;
    // Stays true once set, and so proves that at least one save skipped the immediate flush.
    bool paymentWaited = false;
};
// Global because the hook is a plain function with no state of its own. The test clears it before
// it installs the hook.
MoneyOnDisk g_money;

bool FollowMoney(const DurableFile::Operation& op)
{
    // Only the name is compared, so operations on other save files are ignored. A folder flush is
    // the exception and counts for any folder.
    const std::string name = op.path.filename().string();
    if (op.step == DurableFile::Step::Write && name == "MoneyData.json.tmp")
        g_money.textUnflushed = true;
    else if (op.step == DurableFile::Step::Flush && name.starts_with("MoneyData.json"))
        g_money.textUnflushed = false;
    else if (op.step == DurableFile::Step::Rename && name == "MoneyData.json") {
        // Judged at the rename, when the new text takes the place of the old: if it is unflushed
        // by then, the payment is waiting.
        g_money.paymentWaited |= g_money.textUnflushed;
        g_money.nameUnflushed = true;
    } else if (op.step == DurableFile::Step::FlushFolder)
        g_money.nameUnflushed = false;
    // Returns true for every operation, so the hook only watches and the saves go through as
    // usual.
    return true;
}

// While a session runs its payments wait for the flush to disk; each turn of the session flushes them.
class SessionTurns : public StartFocusPanelTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SessionTurns, FlushTheWaitingPayments)
{
    const std::string turn = GetParam();
    open(10, 60);
    // Cleared after opening, so that saves made while the panel opens do not count.
    g_money = {};
    DurableFile::setFaultHook(&FollowMoney);
    press("btuStartFocus");
    frames(5);
    // Shows that something really was waiting; otherwise the last check would prove nothing. It
    // must not be fatal, since returning here would leave the hook installed.
    EXPECT_TRUE(g_money.paymentWaited) << "each payment was flushed at once";
    if (turn == "pause")
        press("btuStartFocus");
    else if (turn == "reset")
        press("btuReset");
    else if (turn == "end")
        frames(5);
    else if (turn == "quit")
        GameSetup::shutdown();
    DurableFile::setFaultHook(nullptr);
    EXPECT_FALSE(g_money.textUnflushed || g_money.nameUnflushed) << "a payment still waits for its flush";
    // The money must have been written at all: a file that was never saved would also have nothing
    // waiting.
    EXPECT_GT(savedFocus(), 10000);
}

// Each turn gets its own test and so starts from a fresh session. "quit" shuts the game down in
// mid-session without pausing first.
INSTANTIATE_TEST_SUITE_P(Turns, SessionTurns, ::testing::Values("pause", "reset", "end", "quit"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
