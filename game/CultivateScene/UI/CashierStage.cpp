/*
 * Stacks the UI camera on the main camera, then opens the money panel and the bottom bar on the
 * middle layer. Without a main camera it returns first, so neither panel is shown.
 */
#include "game/CultivateScene/UI/CashierStage.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/CultivateScene/UI/CultivateBotPanel.h"
#include "game/CultivateScene/UI/MoneyPanel.h"
#include "game/Framework/UI/UIMgr.h"

void CashierStage::start()
{
    UIMgr* ui = UIMgr::Instance();
    engine::Camera* mainCamera = engine::Camera::main();
    GROVE_CHECK_OR_RETURN(mainCamera, , "CashierStage: the scene has no main camera to draw the panels over");
    mainCamera->cameraStack().push_back(ui->uiCamera);
    ui->ShowPanel<MoneyPanel>(E_UILayer::Middle);
    ui->ShowPanel<CultivateBotPanel>(E_UILayer::Middle);
}
