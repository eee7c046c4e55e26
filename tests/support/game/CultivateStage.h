// A cultivation scene as the game shows it once loaded: the saved progress says which scene is
// current and how many of its items are bought, the scene is loaded and set up by the scene manager,
// and frames run on the virtual clock. Used by the screenshot harness and the frame benchmark.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/CultivateScene/CultivateSceneMgr.h"
#include "game/Data/GameDataMgr.h"
#include "game/GameSetup.h"

namespace cultivatestage {

/// Data folders: the built application data and a per-user folder that is emptied first.
inline void useDataFolders(const std::filesystem::path& appData, const std::filesystem::path& userData)
{
    std::filesystem::remove_all(userData);
    std::filesystem::create_directories(userData);
    engine::Application::setDataPaths(appData, userData);
    engine::Application::setVirtualTime(true);
    GameSetup::registerTypes();
    engine::SceneManager::setSceneFolder(appData / "Scenes");
}

/// Makes scene table row `sceneIndex` current with `bought` items, loads it and runs InitInfo.
/// Returns false (logged by the loader) when the scene cannot be loaded.
inline bool openScene(int sceneIndex, int bought)
{
    GameDataMgr* data = GameDataMgr::Instance();
    if (data->sceneDataList.empty())
        for (int i = 0; i < int(data->sceneInfoLise.size()); ++i)
            data->sceneDataList.push_back(SceneData(i, 0));
    if (sceneIndex < 0 || sceneIndex >= int(data->sceneDataList.size()))
        return false;
    data->sceneDataList[0].nowSceneId = sceneIndex;
    data->sceneDataList[std::size_t(sceneIndex)].nowNum = bought;
    data->sceneDataList[std::size_t(sceneIndex)].isUnlock = true;
    CultivateSceneMgr::Instance()->ClearInfo();
    if (!engine::SceneManager::LoadScene(data->sceneDataList[std::size_t(sceneIndex)].nameScene))
        return false;
    CultivateSceneMgr::Instance()->InitInfo();
    return true;
}

} // namespace cultivatestage
