// The focus settings: focus and rest lengths in steps of a minute between one minute and a day,
// automatic focus and background music. Changes go into the shared settings at once; the file is
// written when the panel closes.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Data/FocusTimeData.h"
#include "game/Framework/UI/BasePanel.h"

class SetFocusPanel : public BasePanel {
public:
    /// Step of both lengths, in seconds.
    static constexpr int kStep = 60;
    /// Shortest length: one minute.
    static constexpr int kMinTime = FocusTimeData::kShortestTime;
    /// Longest length: one day.
    static constexpr int kMaxTime = FocusTimeData::kLongestTime;

    /// "专注 " and the focus length.
    engine::Ref<engine::Text> txtFocusTime;
    /// Focus length being edited, in seconds.
    int nowFocusTime = 0;
    /// "休息 " and the rest length.
    engine::Ref<engine::Text> txtRestTime;
    /// Rest length being edited, in seconds.
    int nowRestTime = 0;
    engine::Ref<engine::Toggle> togAutoFocus;
    engine::Ref<engine::Toggle> togBGM;

    /// Re-reads the four settings into the controls.
    void ShowMe() override;
    /// Writes the settings file.
    void HideMe() override;

protected:
    /// The four step buttons; "btuSetAccomplish" and "btnBK" save and return to the focus panel.
    void ClickBtn(const std::string& btnName) override;
    /// "togAutoFocus" and "togBGM" change their setting (and the music volume) at once.
    void ToggleValueChange(const std::string& sliderName, bool value) override;

private:
    void ShowLengths();
};
