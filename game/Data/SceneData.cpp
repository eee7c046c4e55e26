/*
 * Builds a scene's saved entry by copying its table row and setting the items bought; the
 * remaining progress members keep their defaults.
 */
#include "game/Data/SceneData.h"

#include "engine/core/Assert.h"
#include "game/Data/GameDataMgr.h"

SceneData::SceneData(int32_t sceneId, int32_t nowNum)
{
    const std::vector<SceneInfo>& table = GameDataMgr::Instance()->sceneInfoLise;
    GROVE_ASSERT(sceneId >= 0 && size_t(sceneId) < table.size(), "SceneData: no such scene table row");
    static_cast<SceneInfo&>(*this) = table[size_t(sceneId)];
    this->nowNum = nowNum;
}
