/*
 * Brackets a scene change: ShowMe drops listeners, sounds, pooled objects and cultivation state,
 * and HideMe stacks the UI camera on the main camera of the scene now current. StackUICamera needs
 * no panel object, so Main::awake calls it directly.
 */
#include "game/LoginScene/UI/LoadingPanel.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/os/Platform.h"
#include "engine/render/Camera.h"
#include "game/CultivateScene/CultivateSceneMgr.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "game/Framework/Music/MusicMgr.h"
#include "game/Framework/Pool/PoolMgr.h"
#include "game/Framework/UI/UIMgr.h"

void LoadingPanel::ShowMe()
{
    EventCenter::Instance()->Clear(E_EventType::E_SceneUnlockItem);
    EventCenter::Instance()->Clear(E_EventType::E_SceneUnlock);
    MusicMgr::Instance()->ClearSound();
    PoolMgr::Instance()->ClearPool();
    CultivateSceneMgr::Instance()->ClearInfo();
    // Runs last, so that memory released by the clearing above can be collected as well.
    engine::Platform::collectMemory();
}

void LoadingPanel::HideMe()
{
    StackUICamera();
}

void LoadingPanel::StackUICamera()
{
    engine::Camera* uiCamera = UIMgr::Instance()->uiCamera.get();
    GROVE_CHECK_OR_RETURN(uiCamera, , "the panel manager has no UI camera: the panels cannot be drawn over the scene");
    engine::Camera* mainCamera = engine::Camera::main();
    GROVE_CHECK_OR_RETURN(mainCamera, ,
                          "the scene has no camera tagged MainCamera: the panels cannot be drawn over it");
    std::vector<engine::Ref<engine::Camera>>& stack = mainCamera->cameraStack();
    // Both Main::awake and HideMe come here, so the camera may already be in this stack.
    if (std::none_of(stack.begin(), stack.end(), [uiCamera](const auto& c) { return c.get() == uiCamera; }))
        stack.emplace_back(uiCamera);
}
