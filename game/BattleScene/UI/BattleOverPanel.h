// The result of the battle, shown over the running battle, with the button that leaves it.
#pragma once

#include "game/BattleScene/UI/BattleOverlayPanel.h"

class BattleOverPanel : public BattleOverlayPanel {
protected:
    void ClickBtn(const std::string& btnName) override;
};
