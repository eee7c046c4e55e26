// The leave dialog: an apology, a leave button and a continue button. The battle goes on behind it,
// already given up.
#pragma once

#include "game/BattleScene/UI/BattleOverlayPanel.h"
#include "game/Captions.h"

class BattleReturnPanel : public BattleOverlayPanel {
public:
    static constexpr const char* kApology = Caption::kBattleApology;

protected:
    void ClickBtn(const std::string& btnName) override;
};
