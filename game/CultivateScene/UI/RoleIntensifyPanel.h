// The role upgrade panel: the role's 3D model turning above its stats, and a button that buys the
// next level with money. The panel is the payload of E_UpgradeRole, raised before the level rises:
// the cashier reads `roleData.nowExp`, the price of the level being bought.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Data/RoleData.h"
#include "game/Framework/UI/BasePanel.h"

class RoleIntensifyPanel : public BasePanel {
public:
    /// "升级：" and the price of the next level.
    engine::Ref<engine::RichText> txtUpgrade;
    /// The role's name, " 等级：" and its level.
    engine::Ref<engine::RichText> txtNameLevel;
    /// Health, attack and defence.
    engine::Ref<engine::RichText> txtHp;
    engine::Ref<engine::RichText> txtAtk;
    engine::Ref<engine::RichText> txtDef;
    /// The role being shown; its `nowExp` is the price of the next level.
    RoleData roleData;
    /// The level just bought.
    int level = 0;
    /// Where the model stands: the panel's child "modelPos".
    engine::Ref<engine::GameObject> modelPos;
    /// The model shown now.
    engine::Ref<engine::GameObject> itemObj;
    engine::Ref<engine::Button> btnUpgrade;

    /// Fetches the labels and the upgrade button.
    void ShowMe() override;
    /// Destroys the model; one still on its way is not made.
    void HideMe() override;
    /// Shows saved role `roleId`: its texts at once, its model once it has loaded.
    void InitRoleItem(int roleId);
    /// Sets the five texts from `roleData`.
    void ChangTxt();
    /// The upgrade button can be pressed exactly while the money covers the price.
    void update() override;

protected:
    void ClickBtn(const std::string& btnName) override;

private:
    void Upgrade();
    void ShowModel();
    // Counts requests for a model: only the latest one of the current show may place its model.
    std::uint32_t m_modelRequest = 0;
};
