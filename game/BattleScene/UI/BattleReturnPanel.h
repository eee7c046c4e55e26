// The leave dialog: an apology, a leave button and a continue button. The battle goes on behind it,
// already given up.
#pragma once

#include "game/BattleScene/UI/BattleOverlayPanel.h"

class BattleReturnPanel : public BattleOverlayPanel {
public:
    static constexpr const char* kApology = "如果遇到任何不正常的情况或者错误请返回并且重新进入，非常抱歉。";

protected:
    void ClickBtn(const std::string& btnName) override;
};
