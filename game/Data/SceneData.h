// A cultivation scene's saved progress, entry k of SceneDataList.json for scene table row k.
#pragma once

#include <cstdint>

#include "game/Data/SceneInfo.h"

class SceneData : public SceneInfo {
public:
    /// Items of the scene bought so far.
    int32_t nowNum = 0;
    /// Multiplier of `money`.
    int32_t moneyRate = 1;
    /// The scene has been unlocked.
    bool isUnlock = false;
    /// Read in entry 0 only: the `id` of the cultivation scene shown now.
    int32_t nowSceneId = 0;

    /// An entry with the defaults, as the reader starts it.
    SceneData() = default;
    /// The entry for scene table row `sceneId` (its position) with `nowNum` items bought.
    SceneData(int32_t sceneId, int32_t nowNum);

    /// JSON members, in file order.
    static constexpr auto fields()
    {
        return std::tuple_cat(SceneInfo::fields(), std::tuple{
                                                       JsonField("nowNum", &SceneData::nowNum),
                                                       JsonField("moneyRate", &SceneData::moneyRate),
                                                       JsonField("isUnlock", &SceneData::isUnlock),
                                                       JsonField("nowSceneId", &SceneData::nowSceneId),
                                                   });
    }
};
