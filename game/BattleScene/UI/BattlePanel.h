// The battle's heads-up display: the team's health bar with its label, the wave counter and the leave
// button. It pays the key for a win and declares the loss when an exhaustion would empty the bar.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Captions.h"
#include "game/Framework/UI/BasePanel.h"

class PlayerBaseObject;

class BattlePanel : public BasePanel {
public:
    static constexpr const char* kWinText = Caption::kBattleWon;
    static constexpr const char* kLossText = Caption::kBattleLost;
    static constexpr const char* kGivenUpText = Caption::kBattleGivenUp;

    engine::Ref<engine::Text> txtWave;
    engine::Ref<engine::Text> txtHp;
    engine::Ref<engine::Slider> sliderHp;

    void ShowMe() override;
    void HideMe() override;
    /// A panel destroyed while shown (the game tearing down) stops listening too.
    void onDestroy() override { HideMe(); }
    /// Fills the bar and its label with the team's health; called once per battle.
    void sliderHpInit(int maxHp);
    /// "波数：" + waves not yet started + "/" + total waves.
    void UpdateWaveNum(int nowNum, int maxNum);
    /// On E_Win: one key, saved at once, and the result, unless the battle was given up or lost.
    void WinFun();
    /// On E_PlayerDie: the fighter's full health off the bar; the battle is lost when nothing is left.
    void PlayerDieFun(PlayerBaseObject* playerObject);
    /// A battle given up, not lost, with nothing left to fight: the result panel says so (no key).
    void GivenUpFun();

protected:
    void ClickBtn(const std::string& btnName) override;

private:
    // A lost battle has shown its result already; clearing it afterwards says nothing more.
    bool m_lost = false;
};
