// One row of the cultivation scene table SceneInfo.json.
#pragma once

#include <cstdint>
#include <string>

#include "game/Framework/Json/JsonFields.h"

class SceneInfo {
public:
    /// Scene number: the row's position in the table, from 0.
    int32_t id = 0;
    /// Display name.
    std::string name;
    /// Name of the engine scene to load.
    std::string nameScene;
    /// Money income each unlocked item adds per minute (times `moneyRate`).
    int32_t money = 0;
    /// Focus price of one item.
    int32_t focus = 0;
    /// Keys needed to unlock the scene.
    int32_t unlockKey = 0;

    /// JSON members, in file order.
    static constexpr auto fields()
    {
        return std::tuple{
            JsonField("id", &SceneInfo::id),
            JsonField("name", &SceneInfo::name),
            JsonField("nameScene", &SceneInfo::nameScene),
            JsonField("money", &SceneInfo::money),
            JsonField("focus", &SceneInfo::focus),
            JsonField("unlockKey", &SceneInfo::unlockKey),
        };
    }
};
