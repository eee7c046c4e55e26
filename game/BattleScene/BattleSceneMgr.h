// The state of the battle in progress. The team panel loads "BattleScene" and hands the saved team
// over once the scene has loaded.
#pragma once

#include <vector>

#include "game/Data/TeamData.h"
#include "game/Framework/Singleton/BaseManager.h"

class BattleSceneMgr : public BaseManager<BattleSceneMgr> {
public:
    /// Sets the battle up for `teamDataList`, the saved team in team order.
    void InitInfo(std::vector<TeamData>& teamDataList);

private:
    friend class BaseManager<BattleSceneMgr>;
    BattleSceneMgr() = default;
};
