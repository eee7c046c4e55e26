// The currency display of the cultivation scene and the cashier of the economy: it shows money,
// focus and keys, pays the minute income, and makes the payments other panels announce on the event
// bus. Every change it makes to the money record is saved at once.
#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistryFwd.h"
#include "engine/ui/CountingText.h"
#include "engine/ui/Text.h"
#include "game/Data/MoneyData.h"
#include "game/Framework/UI/BasePanel.h"

class RoleIntensifyPanel;
class SceneItem;
class SceneUnlockPanel;

class MoneyPanel : public BasePanel {
public:
    static void describe(engine::TypeBuilder<MoneyPanel>& type);

    /// Seconds before the first minute income and between two of them.
    static constexpr float kEarningsPeriod = 60.0f;

    engine::Ref<engine::Text> txtMoney;
    engine::Ref<engine::Text> txtFocus;
    engine::Ref<engine::Text> txtKey;
    /// The shared record owned by GameDataMgr.
    MoneyData* moneyData = nullptr;
    /// The panel's copy of the focus balance, reloaded at every show; focus changes made through the
    /// panel are computed from it and then written into `moneyData->focus`.
    int32_t nowFocus = 0;

    /// Fills the labels, starts the minute income (once per panel) and listens for payments.
    void ShowMe() override;
    /// Stops listening for payments; the income keeps its rhythm but pays nothing while hidden.
    void HideMe() override;

    /// The minute income: adds `moneyEarnings` money while the panel is shown.
    void MoneySEarnings();
    /// A tap of the earnings button: adds `moneyClickEarnings` money.
    void MoneyClickEarnings();
    /// A scene item was bought: pays the current scene's focus price.
    void SceneUnlockItemFun(SceneUnlockPanel* panel);
    /// A scene was unlocked: pays its key price.
    void SceneUnlockFun(SceneItem* panel);
    /// A role is being upgraded: pays the cost of its current level.
    void UpgradeRoleFun(RoleIntensifyPanel* panel);

    /// Puts the money balance on its pill: a gain counts up, a payment shows at once.
    void ShowMoney();
    /// Puts `nowFocus` on its pill, in the same way.
    void ShowFocus();
    /// What a finished focus session earned, rising over the focus pill.
    void FloatFocusEarned(int64_t earned);

    void onDestroy() override;

private:
    // The counting displays on the two labels, added at the first show.
    engine::Ref<engine::CountingText> m_moneyCount;
    engine::Ref<engine::CountingText> m_focusCount;
};
