#include "game/Data/RoleData.h"

#include "engine/core/Assert.h"
#include "game/Data/Currency.h"
#include "game/Data/GameDataMgr.h"

namespace {

// Levels have no upper bound: stats and prices stop at the top of their range rather than wrap
// (a level bought for a few coins, an attack turned negative).
int32_t StatAt(int32_t base, int32_t level, int32_t perLevel)
{
    return Currency::Add(base, Currency::Multiply(level, perLevel));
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
