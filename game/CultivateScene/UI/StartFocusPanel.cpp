#include "game/CultivateScene/UI/StartFocusPanel.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "game/CultivateScene/UI/FocusStatsPanel.h"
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

std::string LeftTimeHMS(int seconds)
{
    return TextUtil::SecondToHMS(seconds, true, false, "时", "分", "秒");
}

// "本次专注 25分钟，获得专注 +1500": whole minutes, or seconds for a session under one.
std::string SessionResult(int focusedSeconds, int64_t earned)
{
    const std::string length = focusedSeconds >= 60 ? std::to_string(focusedSeconds / 60) + "分钟"
                                                    : std::to_string(std::max(focusedSeconds, 0)) + "秒";
    return "本次专注 " + length + "，获得专注 +" + TextUtil::GetBigDataToString(earned);
}

void PayOneSecond(MoneyPanel* money)
{
    MoneyData& data = GameDataMgr::Instance()->moneyData;
    // Computed from the cashier's own copy, which purchases keep current between two steps.
    const auto before = money->nowFocus;
    money->nowFocus = Currency::Add(money->nowFocus, data.focusEarnings);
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
    focusTime = nowFocusTime = settings.focusTime;
    restTime = nowRestTime = settings.restTime;
    // A paused countdown keeps its own remaining count; showing the stored length instead would end the
    // session at a moment the label does not announce.
    if (focusKeyId != 0)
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
    SetFolded(false);
    ShowFoldButton(focusKeyId != 0 && !beginFocusTime);
    ShowPaused(beginFocusTime && FocusHistory::Instance()->HasOpenSession());

    txtTime->setText(LeftTimeHMS(nowFocusTime));
    txtTimeExplain->setText("专注" + LeftTimeHMS(focusTime) + "休息" + LeftTimeHMS(restTime));
    txtFocus->setText("专注时每秒获取：" +
                      TextUtil::GetBigDataToString(GameDataMgr::Instance()->moneyData.focusEarnings));

    EventCenter::Instance()->AddEventListener<E_EventType::E_FocusEnd>(this, &StartFocusPanel::restFocus);
    FindLight();
}

void StartFocusPanel::HideMe()
{
    EventCenter::Instance()->RemoveEventListener<E_EventType::E_FocusEnd>(this, &StartFocusPanel::restFocus);
    if (directionalLight)
        FindLight();
}

void StartFocusPanel::ClickBtn(const std::string& btnName)
{
    if (btnName == "btuStartFocus") {
        if (focusAnRest)
            StartFocus();
        else
            restFocus();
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
    txtStripTime->setText(txtTime->text());
    btnUnfold->gameObject()->SetActive(folded);
}

void StartFocusPanel::StartFocus()
{
    GameDataMgr::Instance()->FlushSaves();
    engine::Platform::collectMemory();
    UpdateTimer* timer = UpdateTimer::Instance();
    if (beginFocusTime) {
        engine::Platform::setSleepTimeout(engine::ScreenSleep::Never);
        engine::Time::setTargetFrameRate(kFocusFrameRate);
        UIMgr::Instance()->HidePanel<JoystickPanel>();
        beginFocusTime = false;
        txtStart->setText("暂停专注");
        ShowPaused(false);
        if (txtTip)
            txtTip->setText(kTip);
        btuSet->setInteractable(false);
        ShowFoldButton(true);
        EventCenter::Instance()->EventTrigger<E_EventType::E_FocusBegin>();
        // A rewound countdown resumes as a new session: the reset one is already recorded.
        if (!FocusHistory::Instance()->HasOpenSession())
            FocusHistory::Instance()->BeginSession(nowFocusTime,
                                                   GameDataMgr::Instance()->sceneDataList.empty()
                                                       ? 0
                                                       : GameDataMgr::Instance()->sceneDataList[0].nowSceneId);
        if (focusKeyId != 0)
            timer->StartTimer();
        else
            focusKeyId = timer->CreateTimer(nowFocusTime, engine::Delegate<>(this, &StartFocusPanel::FocusOver),
                                            engine::Delegate<>(this, &StartFocusPanel::FocusTick));
    } else {
        UIMgr::Instance()->ShowPanel<JoystickPanel>(E_UILayer::Middle);
        engine::Time::setTargetFrameRate(kIdleFrameRate);
        engine::Platform::setSleepTimeout(engine::ScreenSleep::SystemDefault);
        EventCenter::Instance()->EventTrigger<E_EventType::E_FocusStop>();
        beginFocusTime = true;
        btuSet->setInteractable(true);
        ShowFoldButton(false);
        txtStart->setText("开始专注");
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
        t->setRotation(t->rotation() * glm::angleAxis(glm::radians(kSunStepDegrees), glm::vec3(0, 1, 0)));
    }
    --nowFocusTime;
    engine::Log::debug("StartFocusPanel: ", nowFocusTime, " s of focus left");
    txtTime->setText(LeftTimeHMS(nowFocusTime));
    txtStripTime->setText(txtTime->text());
    if (nowFocusTime < 0) {
        FocusOver();
        UpdateTimer::Instance()->ResetTimer();
    }
}

void StartFocusPanel::ShowPaused(bool paused)
{
    if (!txtTimeHint)
        return;
    txtTimeHint->setText(paused ? kPausedHint : kTimeHint);
    // Warm orange while paused, the caption's own brown otherwise.
    txtTimeHint->setColor(paused ? engine::Color{0.84f, 0.45f, 0.16f, 1.0f}
                                 : engine::Color{160.0f / 255.0f, 134.0f / 255.0f, 112.0f / 255.0f, 1.0f});
}

void StartFocusPanel::ShowFoldButton(bool sessionRuns)
{
    btnFold->gameObject()->SetActive(sessionRuns);
    btuStats->gameObject()->SetActive(!sessionRuns);
}

void StartFocusPanel::FocusOver()
{
    GameDataMgr::Instance()->FlushSaves();
    engine::Time::setTargetFrameRate(kIdleFrameRate);
    // The rest is shown on the whole panel.
    SetFolded(false);
    ShowFoldButton(false);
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
    engine::Platform::notifyWhenAway(kSessionDoneTitle, result);
    engine::Platform::collectMemory();
    UIMgr::Instance()->ShowPanel<JoystickPanel>(E_UILayer::Middle);
    engine::Platform::setSleepTimeout(engine::ScreenSleep::SystemDefault);
    ResetLight();
    MusicMgr::Instance()->ChangeSoundValue(0.5f);
    MusicMgr::Instance()->PlaySound("SFX_PickUp");
    EventCenter::Instance()->EventTrigger<E_EventType::E_FocusEnd>();
    EventCenter::Instance()->EventTrigger<E_EventType::E_FocusStop>();
    focusAnRest = false;
    focusKeyId = 0;
    nowFocusTime = focusTime;
    beginFocusTime = true;
}

void StartFocusPanel::restFocus()
{
    GameDataMgr::Instance()->FlushSaves();
    txtStart->setText("跳过休息");
    txtTime->setText(LeftTimeHMS(nowRestTime));
    if (beginRestTime) {
        beginRestTime = false;
        btuReset->setInteractable(false);
        btuSet->setInteractable(false);
        return;
    }
    engine::Platform::collectMemory();
    UIMgr::Instance()->GetPanel<StartRestPanel>(engine::Delegate<StartRestPanel*>([](StartRestPanel* rest) {
        TimerMgr::Instance()->RemoveTimer(rest->restKeyId);
        rest->nowRestTime = rest->restTime;
        UIMgr::Instance()->HidePanel<StartRestPanel>();
    }));
    beginRestTime = true;
    focusAnRest = true;
    btuSet->setInteractable(true);
    btuReset->setInteractable(true);
    txtStart->setText("开始专注");
    txtTime->setText(LeftTimeHMS(nowFocusTime));
}

void StartFocusPanel::ResetFocus()
{
    GameDataMgr::Instance()->FlushSaves();
    UIMgr::Instance()->ShowPanel<JoystickPanel>(E_UILayer::Middle);
    engine::Time::setTargetFrameRate(kIdleFrameRate);
    ResetLight();
    engine::Platform::setSleepTimeout(engine::ScreenSleep::SystemDefault);
    engine::Platform::collectMemory();
    nowFocusTime = focusTime;
    txtTime->setText(LeftTimeHMS(nowFocusTime));
    EventCenter::Instance()->EventTrigger<E_EventType::E_FocusStop>();
    btuSet->setInteractable(true);
    ShowFoldButton(false);
    ShowPaused(false);
    FocusHistory::Instance()->EndSession(FocusEnding::Reset);
    if (focusKeyId == 0)
        return;
    focusAnRest = true;
    beginFocusTime = true;
    txtStart->setText("开始专注");
    UpdateTimer* timer = UpdateTimer::Instance();
    timer->ResetTimer();
    // The countdown rewinds to the length it was made with; when the settings changed since, it is
    // remade at the length the label now shows, still stopped, so that the next start resumes it.
    if (timer->maxAllTime != focusTime) {
        focusKeyId = timer->CreateTimer(focusTime, engine::Delegate<>(this, &StartFocusPanel::FocusOver),
                                        engine::Delegate<>(this, &StartFocusPanel::FocusTick));
        timer->StopTimer();
    }
}

void StartFocusPanel::FindLight()
{
    directionalLight = engine::GameObject::Find("light");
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
