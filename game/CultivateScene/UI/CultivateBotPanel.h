// The cultivation scene's bottom bar: five buttons that open the earnings, battle, scene, focus and
// role panels one at a time (the open panel's button is disabled to mark it), and the camera height
// slider. While a focus session runs every button is disabled so the user stays on the focus panel.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "game/Framework/UI/BasePanel.h"

class CultivateBotPanel : public BasePanel {
public:
    engine::Ref<engine::Button> btnEarnings;
    engine::Ref<engine::Button> btnBattle;
    engine::Ref<engine::Button> btnScene;
    engine::Ref<engine::Button> btnFocus;
    engine::Ref<engine::Button> btnRole;
    /// The five buttons above, in that order.
    std::vector<engine::Ref<engine::Button>> btnList;
    engine::Ref<engine::Slider> camerHeightSlider;

    /// Enables the buttons, shows the slider and follows focus sessions.
    void ShowMe() override;
    /// Returns the camera to its highest setting and stops following focus sessions.
    void HideMe() override;
    /// Closes the open panel of the bar: hides all it can open, then disables the clicked button.
    void ClickBtn(const std::string& btnName) override;
    /// "camerHeightSlider" announces its position from 0 (minimum) to 1 (maximum).
    void SliderValueChange(const std::string& sliderName, float value) override;

    /// Closes every panel the bar can open, enables all buttons and hides the height slider.
    void HideAllPanel();
    /// Makes every button of `btnList` interactable.
    void ActivateBtn();
    /// E_FocusBegin: disables every button and covers the bar with its locked look.
    void FocusBegin();
    /// E_FocusStop: enables every button but the focus button, whose panel is the open one.
    void FocusStop();

private:
    void ShowLocked(bool locked);
};
