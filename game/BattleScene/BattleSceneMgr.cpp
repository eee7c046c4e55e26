#include "game/BattleScene/BattleSceneMgr.h"

#include "engine/core/Log.h"

void BattleSceneMgr::InitInfo(std::vector<TeamData>& teamDataList)
{
    engine::Log::info("BattleSceneMgr: a team of ", teamDataList.size(), " enters the battle");
}
