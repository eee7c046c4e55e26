#include "game/Data/SceneData.h"

#include <cassert>

#include "game/Data/GameDataMgr.h"

SceneData::SceneData(int32_t sceneId, int32_t nowNum)
{
    const std::vector<SceneInfo>& table = GameDataMgr::Instance()->sceneInfoLise;
    assert(sceneId >= 0 && size_t(sceneId) < table.size() && "SceneData: no such scene table row");
    static_cast<SceneInfo&>(*this) = table[size_t(sceneId)];
    this->nowNum = nowNum;
}
