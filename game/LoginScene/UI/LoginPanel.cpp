/*
 * Leaves the login screen either for the saved cultivation scene or for the privacy terms. On the
 * way to a scene the loading panel goes up first, and OnCultivateSceneLoaded runs as the load's
 * callback to put up the scene's panels and take the loading panel down.
 */
#include "game/LoginScene/UI/LoginPanel.h"

#include "engine/core/Log.h"
#include "game/CultivateScene/CultivateSceneMgr.h"
#include "game/CultivateScene/CultivateSceneOpener.h"
#include "game/CultivateScene/UI/CultivateBotPanel.h"
#include "game/CultivateScene/UI/MoneyPanel.h"
#include "game/Data/GameDataMgr.h"
#include "game/Framework/Scene/SceneMgr.h"
#include "game/Framework/UI/UIMgr.h"
#include "game/LoginScene/UI/JoystickPanel.h"
#include "game/LoginScene/UI/LoadingPanel.h"
#include "game/LoginScene/UI/PrivacyPanel.h"

void LoginPanel::ClickBtn(const std::string& btnName)
{
    UIMgr* ui = UIMgr::Instance();
    if (btnName == "btnStart" || btnName == "btnBK") {
        ui->HidePanel<LoginPanel>(true);
        ui->ShowPanel<LoadingPanel>(E_UILayer::System);
        std::vector<SceneData>& scenes = GameDataMgr::Instance()->sceneDataList;
        // Entry 0 carries the current index for the whole list, so the list must not be empty
        // here. With 3 scenes, 0 to 2 are kept, while -1 or 3 becomes 0.
        int32_t nowSceneId = scenes[0].nowSceneId;
        // A save naming a scene the table no longer has would index past the list: open the first one.
        if (nowSceneId < 0 || std::size_t(nowSceneId) >= scenes.size()) {
            engine::Log::error("SceneDataList.json: nowSceneId ", nowSceneId, " is not a scene of the ", scenes.size(),
                               " in the list; opening scene 0 instead");
            nowSceneId = 0;
        }
        CultivateSceneOpener::Open(nowSceneId, SceneMgr::UnityAction(&LoginPanel::OnCultivateSceneLoaded));
    } else if (btnName == "btnPrivacy") {
        ui->HidePanel<LoginPanel>(true);
        ui->ShowPanel<PrivacyPanel>(E_UILayer::Middle);
    }
}

void LoginPanel::OnCultivateSceneLoaded()
{
    UIMgr* ui = UIMgr::Instance();
    ui->ShowPanel<JoystickPanel>(E_UILayer::Bottom);
    ui->ShowPanel<MoneyPanel>(E_UILayer::Middle);
    ui->ShowPanel<CultivateBotPanel>(E_UILayer::Middle);
    CultivateSceneMgr::Instance()->InitInfo();
    // Hidden last, because its HideMe needs the loaded scene's main camera.
    ui->HidePanel<LoadingPanel>(false);
}
