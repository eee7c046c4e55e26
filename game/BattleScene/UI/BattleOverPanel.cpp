/*
 * Leaves the battle through its quit button, without marking it given up.
 */
#include "game/BattleScene/UI/BattleOverPanel.h"

#include "game/BattleScene/UI/BattleLeaving.h"

void BattleOverPanel::ClickBtn(const std::string& btnName)
{
    if (btnName == "btnQuit")
        BattleLeaving::Leave(false);
}
