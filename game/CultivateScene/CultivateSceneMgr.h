// Prepares each freshly loaded cultivation scene: shows as many of its unlockable items as the saved
// progress allows and hides the rest, finds the scene's transform effector and plays the two-second
// entrance in which the scenery settles into place. Forgets the scene when a scene change begins.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/CultivateScene/Object/TransformEffector.h"
#include "game/Data/SceneData.h"
#include "game/Framework/Singleton/BaseManager.h"

class CultivateSceneMgr : public BaseManager<CultivateSceneMgr> {
    friend class BaseManager<CultivateSceneMgr>;

public:
    /// The scene object "itemParent", whose children are the unlockable items in unlocking order.
    engine::Ref<engine::GameObject> itemParent;
    /// The children of `itemParent` in child order; shared with the scene unlock panel.
    std::vector<engine::Ref<engine::GameObject>> itemSonList;
    /// The effector of the scene object "transformEffector".
    engine::Ref<TransformEffector> transformEffector;
    /// The effector's `distanceEnd` and `effect` as authored in the scene.
    float nowDistanceEnd = 0.0f;
    float nowEffect = 0.0f;
    /// Progress of the entrance animation, 0 to 1.
    float nowTime = 0.0f;
    /// The saved progress of the scene now shown.
    SceneData* nowSceneDat = nullptr;

    /// Prepares the cultivation scene just loaded (the current scene of the saved list).
    void InitInfo();
    /// Forgets the scene before a scene change.
    void ClearInfo();
    /// The per-frame step of the entrance animation, run by the update hub.
    void EntranceUpdate();

private:
    CultivateSceneMgr() = default;

    // The scene asked for by name, for messages: the saved record's scene name.
    std::string SceneName() const;
    // The saved counts already reported as beyond a scene's items, by scene name, so each is logged once.
    std::vector<std::pair<std::string, int>> m_reportedOverflow;
    bool m_entranceListening = false;
};
