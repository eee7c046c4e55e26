/*
 * Counts down the rest and decides what follows it. Showing the panel only loads the lengths and
 * subscribes; the timer is created when E_FocusEnd arrives, so the panel has to be shown before
 * that event is raised. Each tick then updates this panel and the focus panel, and the final
 * callback resets the focus panel and may start another session.
 */
#include "game/CultivateScene/UI/StartRestPanel.h"

#include "engine/os/Platform.h"
#include "game/Captions.h"
#include "game/CultivateScene/UI/CultivateBotPanel.h"
#include "game/CultivateScene/UI/StartFocusPanel.h"
#include "game/Data/GameDataMgr.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "game/Framework/Music/MusicMgr.h"
#include "game/Framework/Timer/TimerMgr.h"
#include "game/Framework/UI/UIMgr.h"
#include "game/Framework/Util/TextUtil.h"

namespace {

constexpr int kSecondMs = 1000;

std::string RestCaption(int seconds)
{
    return Caption::kResting +
           TextUtil::SecondToHMS(seconds, true, false, Caption::kHour, Caption::kMinute, Caption::kSecond);
}

void CloseBarPanels(CultivateBotPanel* bar)
{
    bar->HideAllPanel();
    bar->FocusStop();
}

} // namespace

void StartRestPanel::ShowMe()
{
    const FocusTimeData& settings = GameDataMgr::Instance()->focusTimeData;
    restTime = nowRestTime = settings.restTime;
    autoFocus = settings.autoFocus;
    txtTime = GetControl<engine::Text>("txtTime");
    txtTime->setText(RestCaption(nowRestTime));
    EventCenter::Instance()->AddEventListener<E_EventType::E_FocusEnd>(this, &StartRestPanel::restFocus);
}

void StartRestPanel::HideMe()
{
    EventCenter::Instance()->RemoveEventListener<E_EventType::E_FocusEnd>(this, &StartRestPanel::restFocus);
}

void StartRestPanel::restFocus()
{
    // Total and step are both in milliseconds: a 300-second rest runs for 300000 with a tick every
    // 1000. The key is kept so that the countdown can be removed from outside.
    restKeyId = TimerMgr::Instance()->CreateTimer(false, nowRestTime * kSecondMs,
                                                  engine::Delegate<>(this, &StartRestPanel::RestOver), kSecondMs,
                                                  engine::Delegate<>(this, &StartRestPanel::RestTick));
}

void StartRestPanel::RestTick()
{
    // Back to the normal effect volume after the louder chime that ended the session.
    MusicMgr::Instance()->ChangeSoundValue(0.1f);
    // Lowered before it is shown, so the first tick of a 300-second rest displays 299; the full
    // length was already displayed by ShowMe.
    --nowRestTime;
    txtTime->setText(RestCaption(nowRestTime));
    UIMgr::Instance()->GetPanel<StartFocusPanel>(engine::Delegate<StartFocusPanel*>(
        [caption = txtTime->text()](StartFocusPanel* focus) { focus->txtTime->setText(caption); }));
}

void StartRestPanel::RestOver()
{
    engine::Platform::collectMemory();
    MusicMgr::Instance()->PlaySound("SFX_PickUp");
    // Refilled here because restFocus counts from nowRestTime, which the ticks have used up.
    nowRestTime = restTime;
    UIMgr::Instance()->GetPanel<StartFocusPanel>(engine::Delegate<StartFocusPanel*>([this](StartFocusPanel* focus) {
        // Must precede StartFocus below, which acts on the focus panel's phase and begins a
        // session only from Ready.
        focus->BackToReady();
        if (!autoFocus)
            return;
        UIMgr::Instance()->GetPanel<CultivateBotPanel>(engine::Delegate<CultivateBotPanel*>(&CloseBarPanels));
        UIMgr::Instance()->ShowPanel<StartFocusPanel>(E_UILayer::Middle);
        focus->StartFocus();
    }));
    UIMgr::Instance()->HidePanel<StartRestPanel>();
}
