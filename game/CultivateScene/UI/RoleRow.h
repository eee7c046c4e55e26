// What the role rows of the roster and of the team panel share: a button over the whole row, the
// role's icon, name and level, and the saved role they show. The control references are set in the
// row templates.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistryFwd.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Data/RoleData.h"

class RoleRow : public engine::Component {
public:
    static void describe(engine::TypeBuilder<RoleRow>& type);

    /// The whole row.
    engine::Ref<engine::Button> btnRoleItem;
    /// The role's name.
    engine::Ref<engine::RichText> txtName;
    /// The role's level followed by "级".
    engine::Ref<engine::RichText> txtLevel;
    /// The role's icon from the atlas "SpriteAtlas/Icon_ItemIcons".
    engine::Ref<engine::Image> imgIcon;
    /// The saved role list (GameDataMgr::roleDataList) and this row's entry in it.
    std::vector<RoleData>* roleDataList = nullptr;
    RoleData* roleData = nullptr;

    /// Sets the name and level texts from `roleData`.
    void ChangeTxt();
    /// Wires the row's click to OnClick.
    void start() override;

protected:
    /// Shows saved role `roleDataListNum`: its icon, name and level.
    void ShowRole(int roleDataListNum);
    /// What a tap on the row does (each kind of row says).
    virtual void OnClick() {}
};
