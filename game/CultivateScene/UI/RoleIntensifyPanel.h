// The role upgrade panel; the payload of E_UpgradeRole, raised before the level is raised.
#pragma once

#include "game/Data/RoleData.h"
#include "game/Framework/UI/BasePanel.h"

class RoleIntensifyPanel : public BasePanel {
public:
    /// The role being upgraded; its `nowExp` is the price of the next level.
    RoleData roleData;
};
