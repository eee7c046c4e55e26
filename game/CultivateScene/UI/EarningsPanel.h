// The small panel behind the bottom bar's earnings button: shows what one tap earns and announces
// each tap to the cashier. What a tap actually earned floats up from the tap with a burst of coins.
#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/Framework/UI/BasePanel.h"

class EarningsPanel : public BasePanel {
public:
    engine::Ref<engine::Text> txtEarnings;

    /// Shows the amount one tap earns.
    void ShowMe() override;
    /// Nothing to detach.
    void HideMe() override {}
    /// "btnEarnings" announces a tap and plays the pick-up sound; other names are ignored.
    void ClickBtn(const std::string& btnName) override;

private:
    // The amount a tap added, floating up from where the pointer went down.
    void ShowReward(int64_t paid);
};
