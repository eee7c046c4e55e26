/*
 * Puts a message into the panel's rich text label and hides the panel when btnSure is clicked.
 */
#include "game/LoginScene/UI/TipPanel.h"

#include "game/Framework/UI/UIMgr.h"

void TipPanel::ChangeInfo(const std::string& info)
{
    txtInfo = GetControl<engine::RichText>("txtInfo");
    if (txtInfo)
        txtInfo->setText(info);
}

void TipPanel::ClickBtn(const std::string& btnName)
{
    if (btnName == "btnSure")
        UIMgr::Instance()->HidePanel<TipPanel>(false);
}
