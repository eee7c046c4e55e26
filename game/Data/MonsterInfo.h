// One row of the monster table MonsterInfo.json; spawn points name row n - 1 as monster n.
#pragma once

#include <cstdint>
#include <string>

#include "game/Framework/Json/JsonFields.h"

class MonsterInfo {
public:
    /// Monster number.
    int32_t id = 0;
    /// Path of the monster's template in the built-in resources.
    std::string res;
    /// Not read by the battle.
    std::string animator;
    /// Damage dealt to a fighter per hit.
    int32_t atk = 0;
    /// Walking speed in units per second.
    int32_t moveSpeed = 0;
    /// Not read by the battle.
    int32_t roundSpeed = 0;
    /// Health.
    int32_t hp = 0;
    /// Seconds between two attacks.
    float atkOffset = 0.0f;

    /// JSON members, in file order.
    static constexpr auto fields()
    {
        return std::tuple{
            JsonField("id", &MonsterInfo::id),
            JsonField("res", &MonsterInfo::res),
            JsonField("animator", &MonsterInfo::animator),
            JsonField("atk", &MonsterInfo::atk),
            JsonField("moveSpeed", &MonsterInfo::moveSpeed),
            JsonField("roundSpeed", &MonsterInfo::roundSpeed),
            JsonField("hp", &MonsterInfo::hp),
            JsonField("atkOffset", &MonsterInfo::atkOffset),
        };
    }
};
