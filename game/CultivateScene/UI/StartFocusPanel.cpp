/*
 * Runs a focus session as a state machine over phase. StartFocus switches between running and
 * paused on the shared UpdateTimer, whose tick pays the player, records the second and counts the
 * labels down. FocusOver closes the session and leaves a rest due; restFocus takes that rest in
 * and, when called again, skips it and returns to ready through BackToReady. A countdown can be in
 * progress when the panel is shown, so ShowMe rebuilds the controls from phase and the timer
 * instead of assuming a fresh start.
 */
#include "game/CultivateScene/UI/StartFocusPanel.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/os/Platform.h"
#include "game/Captions.h"
#include "game/CultivateScene/UI/FocusStatsPanel.h"
#include "game/CultivateScene/UI/FocusTimeText.h"
#include "game/CultivateScene/UI/MoneyPanel.h"
#include "game/CultivateScene/UI/SetFocusPanel.h"
#include "game/CultivateScene/UI/StartRestPanel.h"
#include "game/Data/Currency.h"
#include "game/Data/FocusHistory.h"
#include "game/Data/GameDataMgr.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "game/Framework/Music/MusicMgr.h"
#include "game/Framework/Timer/TimerMgr.h"
#include "game/Framework/Timer/UpdateTimer.h"
#include "game/Framework/UI/UIMgr.h"
#include "game/Framework/Util/TextUtil.h"
#include "game/LoginScene/UI/JoystickPanel.h"

namespace {

// "本次专注 25分钟，获得专注 +1500": whole minutes, or seconds for a session under one.
std::string SessionResult(int focusedSeconds, int64_t earned)
{
    // 1500 s gives 25 minutes, 90 s gives 1 because the division drops the remainder, and 45 s is
    // shown as 45 seconds. A negative count is shown as 0.
    const std::string length = focusedSeconds >= 60 ? std::to_string(focusedSeconds / 60) + Caption::kMinutes
                                                    : std::to_string(std::max(focusedSeconds, 0)) + Caption::kSecond;
    return Caption::kSessionFocused + length + Caption::kSessionEarned + TextUtil::GetBigDataToString(earned);
}

void PayOneSecond(MoneyPanel* money)
{
    MoneyData& data = GameDataMgr::Instance()->moneyData;
    // Computed from the cashier's own copy, which purchases keep current between two steps.
    const auto before = money->nowFocus;
    money->nowFocus = Currency::Add(money->nowFocus, data.focusEarnings);
    // Records the difference the addition really made, not focusEarnings, so that the history
    // agrees with the balance whatever Currency::Add makes of the sum.
    FocusHistory::Instance()->AddEarned(static_cast<long long>(money->nowFocus) - before);
    data.focus = money->nowFocus;
    money->ShowFocus();
    // Every second: the flush to disk waits for the next turn of the session or a few seconds.
    GameDataMgr::Instance()->SaveMoneyDataFlushLater();
}

} // namespace

void StartFocusPanel::ShowMe()
{
    const FocusTimeData& settings = GameDataMgr::Instance()->focusTimeData;
    // focusTime and restTime keep the full lengths to rewind to, while the two now values are what
    // the labels show.
    focusTime = nowFocusTime = settings.focusTime;
    restTime = nowRestTime = settings.restTime;
    // A paused countdown keeps its own remaining count; showing the stored length instead would end the
    // session at a moment the label does not announce.
    if (phase == Phase::Running || phase == Phase::Paused)
        nowFocusTime = UpdateTimer::Instance()->allTime;

    txtStart = GetControl<engine::Text>("txtStart");
    txtTime = GetControl<engine::Text>("txtTime");
    txtTimeExplain = GetControl<engine::Text>("txtTimeExplain");
    txtFocus = GetControl<engine::Text>("txtFocus");
    txtTimeHint = GetControl<engine::Text>("txtTimeHint");
    txtTip = GetControl<engine::Text>("txtTip");
    btuSet = GetControl<engine::Button>("btuSet");
    btuReset = GetControl<engine::Button>("btuReset");
    btnFold = GetControl<engine::Button>("btnFold");
    btuStats = GetControl<engine::Button>("btuStats");
    btnUnfold = GetControl<engine::Button>("btnUnfold");
    txtStripTime = GetControl<engine::Text>("txtStripTime");
    // Has to follow the lookups above, since SetFolded uses both time labels and btnUnfold without
    // checking them.
    SetFolded(false);
    ShowFoldButton(phase == Phase::Running);
    // The phase alone is not enough: ResetFocus also leaves it at Paused, but with the recorded
    // session ended, and then the ordinary hint is right.
    ShowPaused(phase != Phase::Running && FocusHistory::Instance()->HasOpenSession());

    txtTime->setText(FocusTimeText(nowFocusTime));
    txtTimeExplain->setText(Caption::kFocusWord + FocusTimeText(focusTime) + Caption::kRestWord +
                            FocusTimeText(restTime));
    txtFocus->setText(Caption::kFocusEarnings +
                      TextUtil::GetBigDataToString(GameDataMgr::Instance()->moneyData.focusEarnings));

    // A first restFocus after a session takes the rest in and a second one skips it, so one
    // E_FocusEnd must reach it just once. HideMe removes this registration before the next show
    // adds it again.
    EventCenter::Instance()->AddEventListener<E_EventType::E_FocusEnd>(this, &StartFocusPanel::restFocus);
    FindLight();
}

void StartFocusPanel::HideMe()
{
    EventCenter::Instance()->RemoveEventListener<E_EventType::E_FocusEnd>(this, &StartFocusPanel::restFocus);
    // FindLight is called for its side effect here: it turns the light back to its starting
    // rotation before the panel goes.
    if (directionalLight)
        FindLight();
}

void StartFocusPanel::ClickBtn(const std::string& btnName)
{
    if (btnName == "btuStartFocus") {
        // While a rest is due or running the same button belongs to the rest; otherwise it starts,
        // pauses or resumes the focus countdown.
        if (phase == Phase::RestDue || phase == Phase::Resting)
            restFocus();
        else
            StartFocus();
    } else if (btnName == "btuSet") {
        UIMgr::Instance()->HidePanel<StartFocusPanel>();
        UIMgr::Instance()->ShowPanel<SetFocusPanel>(E_UILayer::Bottom);
    } else if (btnName == "btuReset") {
        ResetFocus();
    } else if (btnName == "btnFold") {
        SetFolded(true);
    } else if (btnName == "btnUnfold") {
        SetFolded(false);
    } else if (btnName == "btuStats") {
        // Over this panel, which keeps its countdown and labels while the statistics are open.
        UIMgr::Instance()->ShowPanel<FocusStatsPanel>(E_UILayer::Top);
    }
}

void StartFocusPanel::SetFolded(bool folded)
{
    if (engine::Transform* panel = transform()->find("imgBk"))
        panel->gameObject()->SetActive(!folded);
    // The strip is brought up to date at each fold because, apart from here, only FocusTick writes
    // it.
    txtStripTime->setText(txtTime->text());
    btnUnfold->gameObject()->SetActive(folded);
}

void StartFocusPanel::StartFocus()
{
    // The payments of single seconds are saved with a delayed flush, so both a start and a pause
    // push them to disk here.
    GameDataMgr::Instance()->FlushSaves();
    engine::Platform::collectMemory();
    UpdateTimer* timer = UpdateTimer::Instance();
    if (phase != Phase::Running) {
        engine::Platform::setSleepTimeout(engine::ScreenSleep::Never);
        engine::Time::setTargetFrameRate(kFocusFrameRate);
        UIMgr::Instance()->HidePanel<JoystickPanel>();
        // Read before phase is overwritten: it decides below between continuing the old countdown
        // and creating one.
        const bool resumes = phase == Phase::Paused;
        phase = Phase::Running;
        txtStart->setText(Caption::kPauseFocus);
        ShowPaused(false);
        if (txtTip)
            txtTip->setText(Caption::kFocusTip);
        btuSet->setInteractable(false);
        ShowFoldButton(true);
        EventCenter::Instance()->EventTrigger<E_EventType::E_FocusBegin>();
        // A rewound countdown resumes as a new session: the reset one is already recorded.
        if (!FocusHistory::Instance()->HasOpenSession())
            FocusHistory::Instance()->BeginSession(nowFocusTime,
                                                   GameDataMgr::Instance()->sceneDataList.empty()
                                                       ? 0
                                                       : GameDataMgr::Instance()->sceneDataList[0].nowSceneId);
        // After a pause or a reset the timer still holds its count and only needs to go on. From
        // Ready there is nothing to continue, so a countdown is made with its end and tick
        // callbacks.
        if (resumes)
            timer->StartTimer();
        else
            focusKeyId = timer->CreateTimer(nowFocusTime, engine::Delegate<>(this, &StartFocusPanel::FocusOver),
                                            engine::Delegate<>(this, &StartFocusPanel::FocusTick));
    } else {
        // Pausing gives back the frame rate, sleep setting and joystick taken at the start, but
        // keeps the timer's count and the open history session, so the next press continues both.
        LeaveSessionMode();
        EventCenter::Instance()->EventTrigger<E_EventType::E_FocusStop>();
        phase = Phase::Paused;
        btuSet->setInteractable(true);
        txtStart->setText(Caption::kStartFocus);
        ShowPaused(true);
        timer->StopTimer();
        FocusHistory::Instance()->AddPause();
    }
}

void StartFocusPanel::FocusTick()
{
    UIMgr::Instance()->GetPanel<MoneyPanel>(engine::Delegate<MoneyPanel*>(&PayOneSecond));
    // After the payment: the second is recorded with what it earned.
    FocusHistory::Instance()->AddFocusedSecond();
    if (engine::GameObject* light = directionalLight.get()) {
        engine::Transform* t = light->transform();
        // Multiplying on the right turns the light about its own Y axis. The steps add up from the
        // rotation set by FindLight.
        t->setRotation(t->rotation() * glm::angleAxis(glm::radians(kSunStepDegrees), glm::vec3(0, 1, 0)));
    }
    // The panel's own count for the labels, kept beside the timer's; ShowMe copies the timer's
    // count back into it when the panel is shown during a session.
    --nowFocusTime;
    engine::Log::debug("StartFocusPanel: ", nowFocusTime, " s of focus left");
    txtTime->setText(FocusTimeText(nowFocusTime));
    txtStripTime->setText(txtTime->text());
    // A count of exactly 0 does not end the session here, since the timer was given FocusOver as
    // its own end callback. Only a count below zero ends it from the tick, and the timer is then
    // rewound as well.
    if (nowFocusTime < 0) {
        FocusOver();
        UpdateTimer::Instance()->ResetTimer();
    }
}

void StartFocusPanel::ShowPaused(bool paused)
{
    if (!txtTimeHint)
        return;
    txtTimeHint->setText(paused ? Caption::kPausedHint : Caption::kTimeHint);
    // Warm orange while paused, the caption's own brown otherwise.
    txtTimeHint->setColor(paused ? engine::Color{0.84f, 0.45f, 0.16f, 1.0f}
                                 : engine::Color{160.0f / 255.0f, 134.0f / 255.0f, 112.0f / 255.0f, 1.0f});
}

void StartFocusPanel::ShowFoldButton(bool sessionRuns)
{
    // The two buttons are opposites: folding is offered during a running session, the statistics
    // outside one.
    btnFold->gameObject()->SetActive(sessionRuns);
    btuStats->gameObject()->SetActive(!sessionRuns);
}

// Undoes what StartFocus sets up for a running session. Pause, completion and reset all pass
// through here, and a reset may do so with no session running, so each step must be fine to
// repeat.
void StartFocusPanel::LeaveSessionMode()
{
    UIMgr::Instance()->ShowPanel<JoystickPanel>(E_UILayer::Middle);
    engine::Time::setTargetFrameRate(kIdleFrameRate);
    engine::Platform::setSleepTimeout(engine::ScreenSleep::SystemDefault);
    ShowFoldButton(false);
}

void StartFocusPanel::FocusOver()
{
    GameDataMgr::Instance()->FlushSaves();
    // The rest is shown on the whole panel.
    SetFolded(false);
    LeaveSessionMode();
    // The figures are copied out before EndSession closes the session they come from. Without an
    // open session the configured length and zero earnings are reported.
    const FocusSession* session = FocusHistory::Instance()->OpenSession();
    const int focused = session ? session->focused : focusTime;
    const int64_t earned = session ? session->earned : 0;
    FocusHistory::Instance()->EndSession(FocusEnding::Completed);
    // On screen before E_FocusEnd: its show hook registers the listener that starts the rest countdown.
    UIMgr::Instance()->ShowPanel<StartRestPanel>(E_UILayer::Top, {}, true);
    const std::string result = SessionResult(focused, earned);
    // In the tip's place until the next session starts.
    if (txtTip)
        txtTip->setText(result);
    UIMgr::Instance()->GetPanel<MoneyPanel>(
        engine::Delegate<MoneyPanel*>([earned](MoneyPanel* money) { money->FloatFocusEarned(earned); }));
    // A player looking at another window hears the chime; the desktop says what it was.
    engine::Platform::notifyWhenAway(Caption::kSessionDoneTitle, result);
    engine::Platform::collectMemory();
    ResetLight();
    MusicMgr::Instance()->ChangeSoundValue(0.5f);
    MusicMgr::Instance()->PlaySound("SFX_PickUp");
    focusKeyId = 0;
    // Rewound already for the next session, although the label goes on to show the rest;
    // BackToReady puts this value on screen.
    nowFocusTime = focusTime;
    // A listening panel takes the rest in on E_FocusEnd; one away takes it in at its next press.
    phase = Phase::RestDue;
    EventCenter::Instance()->EventTrigger<E_EventType::E_FocusEnd>();
    EventCenter::Instance()->EventTrigger<E_EventType::E_FocusStop>();
}

// Its effect depends on the phase. From RestDue it moves to Resting, locks the reset and settings
// buttons and returns, leaving the rest to run. Called again in Resting, it drops the rest's
// timer, closes the rest panel and makes this panel ready.
void StartFocusPanel::restFocus()
{
    GameDataMgr::Instance()->FlushSaves();
    txtStart->setText(Caption::kSkipRest);
    txtTime->setText(FocusTimeText(nowRestTime));
    if (phase != Phase::Resting) {
        phase = Phase::Resting;
        btuReset->setInteractable(false);
        btuSet->setInteractable(false);
        return;
    }
    engine::Platform::collectMemory();
    UIMgr::Instance()->GetPanel<StartRestPanel>(engine::Delegate<StartRestPanel*>([](StartRestPanel* rest) {
        // The countdown is removed before its panel is hidden, and the panel's remaining count is
        // put back to the full length.
        TimerMgr::Instance()->RemoveTimer(rest->restKeyId);
        rest->nowRestTime = rest->restTime;
        UIMgr::Instance()->HidePanel<StartRestPanel>();
    }));
    BackToReady();
}

// Ends a rest by releasing the two buttons restFocus locked and showing the focus length again. It
// touches neither timer nor history: the session was closed in FocusOver.
void StartFocusPanel::BackToReady()
{
    phase = Phase::Ready;
    btuSet->setInteractable(true);
    btuReset->setInteractable(true);
    nowRestTime = restTime;
    txtStart->setText(Caption::kStartFocus);
    txtTime->setText(FocusTimeText(nowFocusTime));
}

// Light, label and history are reset in any phase, but only a running or paused countdown is
// rewound. That one ends in Paused, not Ready, so the next press resumes the rewound timer; as the
// history session has been ended, the press also begins a new one.
void StartFocusPanel::ResetFocus()
{
    GameDataMgr::Instance()->FlushSaves();
    LeaveSessionMode();
    ResetLight();
    engine::Platform::collectMemory();
    nowFocusTime = focusTime;
    txtTime->setText(FocusTimeText(nowFocusTime));
    EventCenter::Instance()->EventTrigger<E_EventType::E_FocusStop>();
    btuSet->setInteractable(true);
    ShowPaused(false);
    FocusHistory::Instance()->EndSession(FocusEnding::Reset);
    // With no countdown made there is nothing to rewind, and setting Paused would make the next
    // start resume a timer that does not exist.
    if (phase != Phase::Running && phase != Phase::Paused)
        return;
    phase = Phase::Paused;
    txtStart->setText(Caption::kStartFocus);
    UpdateTimer* timer = UpdateTimer::Instance();
    timer->ResetTimer();
    // The countdown rewinds to the length it was made with; when the settings changed since, it is
    // remade at the length the label now shows, still stopped, so that the next start resumes it.
    if (timer->maxAllTime != focusTime) {
        focusKeyId = timer->CreateTimer(focusTime, engine::Delegate<>(this, &StartFocusPanel::FocusOver),
                                        engine::Delegate<>(this, &StartFocusPanel::FocusTick));
        // A created countdown runs at once, which StartFocus relies on; here it has to be stopped
        // to match the Paused phase.
        timer->StopTimer();
    }
}

// Looks the light up afresh at each show and hide, as the object belongs to the scene, not to this
// panel. Without one the session still runs, because FocusTick and ResetLight check the reference.
void StartFocusPanel::FindLight()
{
    directionalLight = engine::GameObject::Find("light");
    // glm takes w first, so this is the identity rotation. It is both the starting point of the
    // turning and what ResetLight returns to.
    initLightRotation = glm::quat(1, 0, 0, 0);
    GROVE_CHECK_OR_RETURN(directionalLight, ,
                          "StartFocusPanel: the scene has no object named \"light\"; the sun will not turn");
    directionalLight->transform()->setRotation(initLightRotation);
}

void StartFocusPanel::ResetLight()
{
    if (engine::GameObject* light = directionalLight.get())
        light->transform()->setRotation(initLightRotation);
}
