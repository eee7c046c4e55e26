// The three currencies and their earning rates, saved as MoneyData.json.
#pragma once

#include <cstdint>

#include "game/Framework/Json/JsonFields.h"

class MoneyData {
public:
    /// Money, spent on role upgrades.
    int64_t money = 10000;
    /// Money added per tap of the earnings button.
    int64_t moneyClickEarnings = 60;
    /// Money added every 60 seconds; raised by each scene item bought.
    int64_t moneyEarnings = 60;
    /// Focus, earned while focusing and spent on scene items.
    int32_t focus = 10000;
    /// Focus added per second of a running focus session.
    int32_t focusEarnings = 1;
    /// Keys, won in battle and spent to unlock scenes.
    int32_t key = 1;

    /// JSON members, in file order.
    static constexpr auto fields()
    {
        return std::tuple{
            JsonField("money", &MoneyData::money),
            JsonField("moneyClickEarnings", &MoneyData::moneyClickEarnings),
            JsonField("moneyEarnings", &MoneyData::moneyEarnings),
            JsonField("focus", &MoneyData::focus),
            JsonField("focusEarnings", &MoneyData::focusEarnings),
            JsonField("key", &MoneyData::key),
        };
    }
};
