/*
 * Works through a list of candidate scene indexes one asynchronous load at a time, each failure
 * callback starting the next attempt. The list, the position in it and the caller's callback live
 * in one shared Attempt, which the load callbacks keep alive after Open has returned. The saved
 * current scene changes only after a load has succeeded, just before onLoaded runs.
 */
#include "game/CultivateScene/CultivateSceneOpener.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/Captions.h"
#include "game/CultivateScene/CultivateSceneMgr.h"
#include "game/CultivateScene/UI/CultivateBotPanel.h"
#include "game/CultivateScene/UI/MoneyPanel.h"
#include "game/Data/GameDataMgr.h"
#include "game/Framework/Scene/SceneMgr.h"
#include "game/Framework/UI/UIMgr.h"
#include "game/LoginScene/UI/JoystickPanel.h"
#include "game/LoginScene/UI/LoadingPanel.h"
#include "game/LoginScene/UI/TipPanel.h"

namespace CultivateSceneOpener {
namespace {

struct Attempt {
    // Scene indexes to try, the asked-for one first.
    std::vector<int> candidates;
    // Advanced before the load starts, so a failure moves on to the next candidate.
    size_t next = 0;
    engine::Delegate<> onLoaded;
};

void TryNext(std::shared_ptr<Attempt> attempt)
{
    std::vector<SceneData>& scenes = GameDataMgr::Instance()->sceneDataList;
    // Also true at once when Open found no candidate; onLoaded is not called on this path.
    if (attempt->next == attempt->candidates.size()) {
        engine::Log::error("no cultivation scene of the ", scenes.size(), " saved can be loaded");
        UIMgr* ui = UIMgr::Instance();
        ui->HidePanel<LoadingPanel>();
        ui->ShowPanel<TipPanel>(E_UILayer::System, engine::Delegate<TipPanel*>(
                                                       [](TipPanel* tip) { tip->ChangeInfo(Caption::kNothingLoads); }));
        return;
    }
    int index = attempt->candidates[attempt->next++];
    std::string name = scenes[size_t(index)].nameScene;
    SceneMgr::Instance()->LoadSceneAsync(
        name, engine::Delegate<>([attempt, index] {
            std::vector<SceneData>& list = GameDataMgr::Instance()->sceneDataList;
            // The first record holds the current index for the whole list. It is corrected before
            // onLoaded because InitInfo picks its scene record by it.
            if (list[0].nowSceneId != index) {
                engine::Log::warning("opened cultivation scene ", index, " (", list[size_t(index)].nameScene,
                                     ") in place of scene ", list[0].nowSceneId, "; it is the current scene now");
                list[0].nowSceneId = index;
                GameDataMgr::Instance()->SaveSceneDataList();
            }
            attempt->onLoaded();
        }),
        engine::Delegate<>([attempt, index, name] {
            engine::Log::error("cultivation scene ", index, " (\"", name, "\") cannot be loaded");
            TryNext(attempt);
        }));
}

} // namespace

void Open(int index, engine::Delegate<> onLoaded)
{
    auto attempt = std::make_shared<Attempt>();
    attempt->onLoaded = std::move(onLoaded);
    const std::vector<SceneData>& scenes = GameDataMgr::Instance()->sceneDataList;
    // An index outside the list is dropped, but the asked-for scene is tried even when locked.
    // With index 2 and scenes 0, 2 and 3 unlocked, the order is 2, 0, 3.
    if (index >= 0 && size_t(index) < scenes.size())
        attempt->candidates.push_back(index);
    // Only unlocked scenes: falling back must not open a scene the player has not paid for.
    for (int i = 0; i < int(scenes.size()); ++i)
        if (i != index && scenes[size_t(i)].isUnlock)
            attempt->candidates.push_back(i);
    TryNext(std::move(attempt));
}

void ShowLoadedScene()
{
    CultivateSceneMgr::Instance()->InitInfo();
    UIMgr* ui = UIMgr::Instance();
    ui->ShowPanel<JoystickPanel>(E_UILayer::Bottom);
    ui->ShowPanel<MoneyPanel>(E_UILayer::Middle);
    ui->ShowPanel<CultivateBotPanel>(E_UILayer::Middle);
    // Hidden last, so the items are already switched on or off when the scene is uncovered.
    ui->HidePanel<LoadingPanel>();
}

} // namespace CultivateSceneOpener
