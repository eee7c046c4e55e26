// One row of the roster: a tap opens the upgrade panel for the row's role.
#pragma once

#include "game/CultivateScene/UI/RoleRow.h"

class RoleItem : public RoleRow {
public:
    /// Shows saved role `roleDataListNum`.
    void InitInfo(int roleDataListNum) { ShowRole(roleDataListNum); }

protected:
    void OnClick() override;
};
