// One row of the role table RoleInfo.json.
#pragma once

#include <cstdint>
#include <string>

#include "game/Framework/Json/JsonFields.h"

class RoleInfo {
public:
    /// Role number: the row's position in the table, from 0.
    int32_t id = 0;
    /// Display name.
    std::string name;
    /// Sprite name of the role's icon in the atlas "SpriteAtlas/Icon_ItemIcons".
    std::string icon;
    /// Model template name, loaded under "Role/Standard/" in battle and "Role/UI/" in the role panel.
    std::string prefab;
    /// Carried into the saved role entry.
    int32_t level = 0;
    /// Carried into the saved role entry.
    int32_t roundSpeed = 0;
    /// Attack at level 0.
    int32_t atk = 0;
    /// Carried into the saved role entry.
    int32_t atkOffset = 0;
    /// Defence at level 0.
    int32_t def = 0;
    /// Health at level 0.
    int32_t hp = 0;
    /// Upgrade cost at level 0.
    int32_t exp = 0;
    /// Attack gained per level.
    int32_t addAtk = 0;
    /// Defence gained per level.
    int32_t addDef = 0;
    /// Health gained per level.
    int32_t addHp = 0;
    /// Upgrade cost gained per level.
    int32_t addExp = 0;

    /// JSON members, in file order.
    static constexpr auto fields()
    {
        return std::tuple{
            JsonField("id", &RoleInfo::id),         JsonField("name", &RoleInfo::name),
            JsonField("icon", &RoleInfo::icon),     JsonField("prefab", &RoleInfo::prefab),
            JsonField("level", &RoleInfo::level),   JsonField("roundSpeed", &RoleInfo::roundSpeed),
            JsonField("atk", &RoleInfo::atk),       JsonField("atkOffset", &RoleInfo::atkOffset),
            JsonField("def", &RoleInfo::def),       JsonField("hp", &RoleInfo::hp),
            JsonField("exp", &RoleInfo::exp),       JsonField("addAtk", &RoleInfo::addAtk),
            JsonField("addDef", &RoleInfo::addDef), JsonField("addHp", &RoleInfo::addHp),
            JsonField("addExp", &RoleInfo::addExp),
        };
    }
};
