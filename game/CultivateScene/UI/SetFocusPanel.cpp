/*
 * Edits the focus and rest settings in place. ShowMe copies the stored lengths into nowFocusTime
 * and nowRestTime; a step button then moves the copy and the shared setting together, saves, and
 * has ShowLengths redraw the labels and button states. The toggles take a separate path through
 * ToggleValueChange, which also drives the music volume.
 */
#include "game/CultivateScene/UI/SetFocusPanel.h"

#include "engine/ui/Selectable.h"
#include "game/Captions.h"
#include "game/CultivateScene/UI/FocusTimeText.h"
#include "game/CultivateScene/UI/StartFocusPanel.h"
#include "game/Data/GameDataMgr.h"
#include "game/Framework/Music/MusicMgr.h"
#include "game/Framework/UI/UIMgr.h"
#include "game/Framework/Util/TextUtil.h"

namespace {

// Steps down without passing the shortest length: 150 s becomes 90, and 90 becomes 60 rather than
// 30.
int Reduced(int seconds)
{
    return seconds - SetFocusPanel::kStep > SetFocusPanel::kMinTime ? seconds - SetFocusPanel::kStep
                                                                    : SetFocusPanel::kMinTime;
}

// Steps up without passing the longest length: 86340 s becomes 86400, and so does 86370, instead
// of 86430.
int Added(int seconds)
{
    return seconds + SetFocusPanel::kStep < SetFocusPanel::kMaxTime ? seconds + SetFocusPanel::kStep
                                                                    : SetFocusPanel::kMaxTime;
}

} // namespace

void SetFocusPanel::ShowMe()
{
    txtFocusTime = GetControl<engine::Text>("txtFocusTime");
    txtRestTime = GetControl<engine::Text>("txtRestTime");
    togAutoFocus = GetControl<engine::Toggle>("togAutoFocus");
    togBGM = GetControl<engine::Toggle>("togBGM");

    const FocusTimeData& settings = GameDataMgr::Instance()->focusTimeData;
    nowFocusTime = settings.focusTime;
    nowRestTime = settings.restTime;
    togAutoFocus->setIsOn(settings.autoFocus);
    togBGM->setIsOn(settings.playBGM);
    ShowLengths();
}

void SetFocusPanel::HideMe()
{
    GameDataMgr::Instance()->SaveFocusTimeData();
}

void SetFocusPanel::ClickBtn(const std::string& btnName)
{
    FocusTimeData& settings = GameDataMgr::Instance()->focusTimeData;
    if (btnName == "btuFocusReduce") {
        // One chained assignment keeps the edited copy and the shared setting equal, so the label
        // and the saved file cannot differ.
        settings.focusTime = nowFocusTime = Reduced(nowFocusTime);
    } else if (btnName == "btuFocusAdd") {
        settings.focusTime = nowFocusTime = Added(nowFocusTime);
    } else if (btnName == "btuRestReduce") {
        settings.restTime = nowRestTime = Reduced(nowRestTime);
    } else if (btnName == "btuRestAdd") {
        settings.restTime = nowRestTime = Added(nowRestTime);
    } else if (btnName == "btuSetAccomplish" || btnName == "btnBK") {
        // This branch returns by itself: the panel is being left, so the redraw shared by the step
        // buttons is not wanted.
        GameDataMgr::Instance()->SaveFocusTimeData();
        UIMgr::Instance()->HidePanel<SetFocusPanel>();
        UIMgr::Instance()->ShowPanel<StartFocusPanel>(E_UILayer::Middle);
        return;
    } else {
        return;
    }
    // Each change is saved as it is made: a crash with the panel open keeps it.
    GameDataMgr::Instance()->SaveFocusTimeData();
    ShowLengths();
}

void SetFocusPanel::ToggleValueChange(const std::string& sliderName, bool value)
{
    FocusTimeData& settings = GameDataMgr::Instance()->focusTimeData;
    // Any name other than the first binds to playBGM here, so the name check below has to come
    // before the reference is read or written.
    bool& setting = sliderName == "togAutoFocus" ? settings.autoFocus : settings.playBGM;
    if (sliderName != "togAutoFocus" && sliderName != "togBGM")
        return;
    // Done ahead of the equality check, so the volume follows the toggle even when the call brings
    // the value already stored.
    if (sliderName == "togBGM")
        MusicMgr::Instance()->ChangeBKMusicValue(value ? 0.1f : 0.0f);
    // Showing sets the toggles to the stored values, which changes nothing to save.
    if (setting == value)
        return;
    setting = value;
    GameDataMgr::Instance()->SaveFocusTimeData();
}

void SetFocusPanel::ShowLengths()
{
    txtFocusTime->setText(Caption::kFocusLength + FocusTimeText(nowFocusTime));
    txtRestTime->setText(Caption::kRestLength + FocusTimeText(nowRestTime));
    // A button at its limit would do nothing: it looks disabled, and a held one stops repeating.
    struct Limit {
        const char* button;
        bool canMove;
    };
    // Uses the same limits as Reduced and Added. At exactly 60 s the reduce button is off, at 120
    // s both directions are on. A button the panel does not have is skipped.
    for (Limit l : {Limit{"btuFocusReduce", nowFocusTime > kMinTime}, Limit{"btuFocusAdd", nowFocusTime < kMaxTime},
                    Limit{"btuRestReduce", nowRestTime > kMinTime}, Limit{"btuRestAdd", nowRestTime < kMaxTime}})
        if (auto* button = GetControl<engine::Button>(l.button))
            button->setInteractable(l.canMove);
}
