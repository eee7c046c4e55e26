// The battle entry panel, opened from the bottom bar: its button leads to the team panel.
#pragma once

#include <string>

#include "game/Framework/UI/BasePanel.h"

class ChangeBattlePanel : public BasePanel {
public:
    void ShowMe() override {}
    void HideMe() override {}

protected:
    /// "btuBattleTest" opens the team panel in its place. Other names are ignored.
    void ClickBtn(const std::string& btnName) override;
};
