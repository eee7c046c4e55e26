/*
 * Pauses the sound effects while the panel is shown and resumes them on hiding.
 */
#include "game/BattleScene/UI/BattleOverlayPanel.h"

#include "game/Framework/Music/MusicMgr.h"

void BattleOverlayPanel::ShowMe()
{
    MusicMgr::Instance()->PlayOrPauseSound(false);
}

void BattleOverlayPanel::HideMe()
{
    MusicMgr::Instance()->PlayOrPauseSound(true);
}

void BattleOverlayPanel::ChangeInfo(const std::string& info)
{
    // Looked up on each call, so the message needs no earlier set-up.
    txtInfo = GetControl<engine::Text>("txtInfo");
    if (txtInfo)
        txtInfo->setText(info);
}
