/*
 * Leaves the battle as given up, or closes just this dialog and lets the battle run on.
 */
#include "game/BattleScene/UI/BattleReturnPanel.h"

#include "game/BattleScene/UI/BattleLeaving.h"
#include "game/Framework/UI/UIMgr.h"

void BattleReturnPanel::ClickBtn(const std::string& btnName)
{
    if (btnName == "btnQuit")
        BattleLeaving::Leave(true);
    else if (btnName == "btnContinue")
        UIMgr::Instance()->HidePanel<BattleReturnPanel>();
}
