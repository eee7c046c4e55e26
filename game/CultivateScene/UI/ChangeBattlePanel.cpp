/*
 * Swaps itself for the team panel on one button name, using the Bottom layer where the bar uses
 * Middle.
 */
#include "game/CultivateScene/UI/ChangeBattlePanel.h"

#include "game/CultivateScene/UI/TeamPanel.h"
#include "game/Framework/UI/UIMgr.h"

void ChangeBattlePanel::ClickBtn(const std::string& btnName)
{
    if (btnName != "btuBattleTest")
        return;
    UIMgr::Instance()->HidePanel<ChangeBattlePanel>();
    UIMgr::Instance()->ShowPanel<TeamPanel>(E_UILayer::Bottom);
}
