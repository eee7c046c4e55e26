#include "game/BattleScene/UI/BattleLeaving.h"

#include "game/BattleScene/BattleSceneMgr.h"
#include "game/BattleScene/UI/BattleOverPanel.h"
#include "game/BattleScene/UI/BattlePanel.h"
#include "game/BattleScene/UI/BattleReturnPanel.h"
#include "game/CultivateScene/CultivateSceneOpener.h"
#include "game/CultivateScene/UI/MoneyPanel.h"
#include "game/Data/GameDataMgr.h"
#include "game/Framework/Scene/SceneMgr.h"
#include "game/Framework/UI/UIMgr.h"
#include "game/LoginScene/UI/JoystickPanel.h"
#include "game/LoginScene/UI/LoadingPanel.h"

void BattleLeaving::Leave(bool fromLeaveDialog)
{
    UIMgr* ui = UIMgr::Instance();
    ui->HidePanel<BattlePanel>();
    // Both result panels: the leave dialog may still be open under a result that came meanwhile.
    ui->HidePanel<BattleOverPanel>();
    ui->HidePanel<BattleReturnPanel>();
    ui->HidePanel<JoystickPanel>();
    ui->HidePanel<MoneyPanel>();
    BattleSceneMgr::Instance()->ClearInfo();
    if (fromLeaveDialog)
        BattleSceneMgr::Instance()->surrender = true;
    // Synchronous, so its show hook forgets the battle scene's pools and sounds before the load starts.
    ui->ShowPanel<LoadingPanel>(E_UILayer::System, {}, true);
    // The scene shown before the battle, or the first one that still loads.
    const std::vector<SceneData>& scenes = GameDataMgr::Instance()->sceneDataList;
    const int current = scenes.empty() ? 0 : scenes[0].nowSceneId;
    CultivateSceneOpener::Open(current, SceneMgr::UnityAction(&CultivateSceneOpener::ShowLoadedScene));
}
