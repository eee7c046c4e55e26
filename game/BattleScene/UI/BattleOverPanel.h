// The result of the battle, shown over the running battle, with the button that leaves it.
#pragma once

#include "game/BattleScene/UI/BattleOverlayPanel.h"

class BattleOverPanel : public BattleOverlayPanel {
public:
    /// Shows the key beside the message when the battle paid one.
    void ShowKeyWon(bool won);

protected:
    void ClickBtn(const std::string& btnName) override;
};
