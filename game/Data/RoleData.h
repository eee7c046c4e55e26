// A role's saved progress, entry k of RoleDataList.json for role table row k: the row's fields
// followed by the current level and the stats computed for it.
#pragma once

#include <cstdint>

#include "game/Data/RoleInfo.h"

class RoleData : public RoleInfo {
public:
    /// Never set by the game (0 in every entry it builds).
    int32_t roleId = 0;
    /// Current level.
    int32_t nowLevel = 1;
    /// Current attack.
    int32_t nowAtk = 1;
    /// Current defence.
    int32_t nowDef = 1;
    /// Current health; a team's battle health is the sum over its roles.
    int32_t nowHp = 1;
    /// Money cost of the next upgrade.
    int32_t nowExp = 1;

    /// An entry with the defaults, as the reader starts it.
    RoleData() = default;
    /// The entry for role table row `roleId` (its position) at level `nowLevel`, with each stat
    /// the row's base plus `nowLevel` increments; `roleId` itself stays 0.
    RoleData(int32_t roleId, int32_t nowLevel);

    /// JSON members, in file order.
    static constexpr auto fields()
    {
        return std::tuple_cat(RoleInfo::fields(), std::tuple{
                                                      JsonField("roleId", &RoleData::roleId),
                                                      JsonField("nowLevel", &RoleData::nowLevel),
                                                      JsonField("nowAtk", &RoleData::nowAtk),
                                                      JsonField("nowDef", &RoleData::nowDef),
                                                      JsonField("nowHp", &RoleData::nowHp),
                                                      JsonField("nowExp", &RoleData::nowExp),
                                                  });
    }
};
