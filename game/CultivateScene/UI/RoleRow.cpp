/*
 * Binds a row to one saved role by index, keeps a pointer into the shared list, and redraws the
 * name and level from it on demand. ShowRole has to succeed first; until then ChangeTxt leaves the
 * texts alone. The click is wired in start, so a tap reaches whichever OnClick the derived row
 * supplies.
 */
#include "game/CultivateScene/UI/RoleRow.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/Captions.h"
#include "game/Data/GameDataMgr.h"
#include "game/Framework/Util/TextUtil.h"

namespace {

constexpr const char* kIconAtlas = "SpriteAtlas/Icon_ItemIcons/";

} // namespace

void RoleRow::ShowRole(int roleDataListNum)
{
    roleDataList = &GameDataMgr::Instance()->roleDataList;
    GROVE_CHECK_OR_RETURN(roleDataListNum >= 0 && std::size_t(roleDataListNum) < roleDataList->size(), , "\"",
                          gameObject()->name(), "\": role ", roleDataListNum, " is not one of the ",
                          roleDataList->size(), " saved roles");
    // Points into the vector's own storage, so it holds only until the list reallocates. A
    // rejected index has returned above and leaves the previously shown role in place.
    roleData = &(*roleDataList)[std::size_t(roleDataListNum)];
    if (imgIcon)
        imgIcon->setSprite(engine::Sprites::find(kIconAtlas + roleData->icon));
    ChangeTxt();
}

void RoleRow::ChangeTxt()
{
    if (!roleData)
        return;
    if (txtName)
        txtName->setText(roleData->name);
    if (txtLevel)
        txtLevel->setText(TextUtil::GetBigDataToString(roleData->nowLevel) + Caption::kLevel);
}

void RoleRow::start()
{
    GROVE_CHECK_OR_RETURN(btnRoleItem, , "\"", gameObject()->name(),
                          "\": the row template sets no btnRoleItem to click");
    btnRoleItem->onClick.add(engine::Delegate<>(this, &RoleRow::OnClick));
}

void RoleRow::describe(engine::TypeBuilder<RoleRow>& type)
{
    type.field("btnRoleItem", &RoleRow::btnRoleItem)
        .field("txtName", &RoleRow::txtName)
        .field("txtLevel", &RoleRow::txtLevel)
        .field("imgIcon", &RoleRow::imgIcon);
}
