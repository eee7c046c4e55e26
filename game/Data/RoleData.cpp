#include "game/Data/RoleData.h"

#include "engine/core/Assert.h"
#include "game/Data/GameDataMgr.h"

namespace {

// Stats follow 32-bit two's-complement arithmetic, so levels with no upper bound wrap rather than
// overflow into undefined behaviour.
int32_t StatAt(int32_t base, int32_t level, int32_t perLevel)
{
    return int32_t(uint32_t(base) + uint32_t(level) * uint32_t(perLevel));
}

} // namespace

RoleData::RoleData(int32_t roleId, int32_t nowLevel)
{
    const std::vector<RoleInfo>& table = GameDataMgr::Instance()->roleInfoLise;
    GROVE_ASSERT(roleId >= 0 && size_t(roleId) < table.size(), "RoleData: no such role table row");
    static_cast<RoleInfo&>(*this) = table[size_t(roleId)];
    this->nowLevel = nowLevel;
    nowAtk = StatAt(atk, nowLevel, addAtk);
    nowDef = StatAt(def, nowLevel, addDef);
    nowHp = StatAt(hp, nowLevel, addHp);
    nowExp = StatAt(exp, nowLevel, addExp);
}
