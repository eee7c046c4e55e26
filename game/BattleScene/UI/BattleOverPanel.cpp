/*
 * Switches the key image on or off and passes the quit button to BattleLeaving, without marking
 * the battle as given up.
 */
#include "game/BattleScene/UI/BattleOverPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/BattleScene/UI/BattleLeaving.h"

void BattleOverPanel::ShowKeyWon(bool won)
{
    if (engine::Transform* key = transform()->find("imgBk/rowInfo/imgKey"))
        key->gameObject()->SetActive(won);
}

void BattleOverPanel::ClickBtn(const std::string& btnName)
{
    if (btnName == "btnQuit")
        BattleLeaving::Leave(false);
}
