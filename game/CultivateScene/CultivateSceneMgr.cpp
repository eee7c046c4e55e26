#include "game/CultivateScene/CultivateSceneMgr.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/Data/FocusHistory.h"
#include "game/Data/GameDataMgr.h"
#include "game/Framework/Mono/MonoMgr.h"

std::string CultivateSceneMgr::SceneName() const
{
    return nowSceneDat ? nowSceneDat->nameScene : std::string("?");
}

void CultivateSceneMgr::InitInfo()
{
    // As the world opens, so a damaged session log is mended and reported at start, not at a session's end.
    FocusHistory::Instance()->Load();
    std::vector<SceneData>& scenes = GameDataMgr::Instance()->sceneDataList;
    GROVE_CHECK_OR_RETURN(!scenes.empty(), ,
                          "CultivateSceneMgr.InitInfo: the saved scene list is empty; there is no current scene");
    int current = scenes[0].nowSceneId;
    GROVE_CHECK_OR_RETURN(current >= 0 && std::size_t(current) < scenes.size(), ,
                          "CultivateSceneMgr.InitInfo: the saved current scene ", current, " is not in the list of ",
                          scenes.size(), " scenes");
    nowSceneDat = &scenes[std::size_t(current)];

    engine::GameObject* parentObject = engine::GameObject::Find("itemParent");
    if (!parentObject) {
        engine::Log::error("cultivation scene \"", SceneName(),
                           "\" has no object named \"itemParent\"; it shows no unlockable items");
    } else {
        itemParent = parentObject;
        for (int i = 0; i < parentObject->childCount(); ++i) {
            engine::GameObject* item = parentObject->child(i);
            itemSonList.emplace_back(item);
            item->SetActive(false);
        }
        int shown = std::min<int>(nowSceneDat->nowNum, int(itemSonList.size()));
        if (nowSceneDat->nowNum > int(itemSonList.size())) {
            // Saved progress from a larger version of the scene: every item is shown, and it is said once.
            std::pair<std::string, int> key{SceneName(), nowSceneDat->nowNum};
            if (std::find(m_reportedOverflow.begin(), m_reportedOverflow.end(), key) == m_reportedOverflow.end()) {
                m_reportedOverflow.push_back(key);
                engine::Log::warning("cultivation scene \"", SceneName(), "\": the saved progress of ",
                                     nowSceneDat->nowNum, " items exceeds its ", itemSonList.size(),
                                     " items; all of them are shown");
            }
        }
        for (int i = 0; i < shown; ++i)
            itemSonList[std::size_t(i)]->SetActive(true);
    }

    engine::GameObject* effectorObject = engine::GameObject::Find("transformEffector");
    GROVE_CHECK_OR_RETURN(effectorObject, , "cultivation scene \"", SceneName(),
                          "\" has no object named \"transformEffector\"; it has no entrance animation");
    TransformEffector* effector = effectorObject->GetComponent<TransformEffector>();
    if (!effector)
        effector = effectorObject->AddComponent<TransformEffector>();
    transformEffector = effector;
    nowDistanceEnd = effector->distanceEnd;
    nowEffect = effector->effect;
    // Once only: a second InitInfo without a ClearInfo between must not double the entrance's speed.
    if (!m_entranceListening) {
        m_entranceListening = true;
        MonoMgr::Instance()->AddUpdateListener(MonoMgr::UnityAction(this, &CultivateSceneMgr::EntranceUpdate));
    }
}

void CultivateSceneMgr::EntranceUpdate()
{
    if (nowTime == 1.0f)
        return;
    nowTime = std::clamp(nowTime + engine::Time::deltaTime() * 0.5f, 0.0f, 1.0f);
    if (TransformEffector* effector = transformEffector.get())
        effector->effect = nowEffect + nowTime * (-nowDistanceEnd - nowEffect);
}

void CultivateSceneMgr::ClearInfo()
{
    itemSonList.clear();
    itemParent = nullptr;
    nowTime = 0.0f;
    // Removed whenever it was added, also when the effector went with its scene before this call, so
    // the next scene's InitInfo never finds an old step still running.
    if (m_entranceListening) {
        m_entranceListening = false;
        MonoMgr::Instance()->RemoveUpdateListener(MonoMgr::UnityAction(this, &CultivateSceneMgr::EntranceUpdate));
    }
}
