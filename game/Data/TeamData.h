// One member of the saved team, an entry of TeamDataList.json in team order.
#pragma once

#include <cstdint>

#include "game/Framework/Json/JsonFields.h"

class TeamData {
public:
    /// Position of the member role in the role list (that role's `id`).
    int32_t id = 0;

    /// An entry with the defaults, as the reader starts it.
    TeamData() = default;
    /// A member entry for role position `id`.
    explicit TeamData(int32_t id) : id(id) {}

    /// JSON members, in file order.
    static constexpr auto fields() { return std::tuple{JsonField("id", &TeamData::id)}; }
};
