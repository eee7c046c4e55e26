#include "game/LoginScene/Main.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/Data/FocusHistory.h"
#include "game/Data/GameDataMgr.h"
#include "game/Data/SaveLimits.h"
#include "game/Framework/Music/MusicMgr.h"
#include "game/Framework/UI/UIMgr.h"
#include "game/LoginScene/UI/LoadingPanel.h"
#include "game/LoginScene/UI/LoginPanel.h"
#include "game/LoginScene/UI/SaveNoticePanel.h"

void Main::awake()
{
    // The panel manager's first use builds the UI camera; the panels are drawn over this scene's view.
    LoadingPanel::StackUICamera();

    MusicMgr::Instance()->PlayBKMusic("LOOP_Afternoon Break");

    GameDataMgr* data = GameDataMgr::Instance();
    MusicMgr::Instance()->ChangeBKMusicValue(data->focusTimeData.playBGM ? 0.1f : 0.0f);
    MusicMgr::Instance()->ChangeSoundValue(0.1f);

    engine::Time::setTargetFrameRate(24);

    // Each appended entry lands at its table row's index; the file is rewritten after every append.
    roleDataLise = &data->roleDataList;
    roleInfoLiseCount = int32_t(data->roleInfoLise.size());
    for (int32_t i = int32_t(roleDataLise->size()); i < roleInfoLiseCount; ++i) {
        roleDataLise->push_back(RoleData(i, 1));
        data->SaveRoleDataList();
    }

    sceneDataLise = &data->sceneDataList;
    sceneInfoLiseCount = int32_t(data->sceneInfoLise.size());
    for (int32_t i = int32_t(sceneDataLise->size()); i < sceneInfoLiseCount; ++i) {
        sceneDataLise->push_back(SceneData(i, 0));
        data->SaveSceneDataList();
    }

    // Start-up refuses an empty scene table before this scene loads; keep the guard for tests and tools.
    GROVE_CHECK_OR_RETURN(!sceneDataLise->empty(), , "SceneInfo.json has no rows: there is no first scene to unlock");
    (*sceneDataLise)[0].isUnlock = true;
    // The list is complete now; the save below carries the repairs.
    SaveLimits::RepairTableCopies(*sceneDataLise, data->sceneInfoLise);
    SaveLimits::RepairCurrentScene(*sceneDataLise);
    data->SaveSceneDataList();

    // A session the last run died in is recorded now, so the statistics match the focus it paid.
    FocusHistory::Instance()->Load();

    // The player hears of it, calmly, while saving fails.
    SaveNoticePanel::Watch();
    UIMgr::Instance()->ShowPanel<LoginPanel>(E_UILayer::Middle, {}, false);
}
