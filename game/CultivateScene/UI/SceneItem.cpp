/*
 * Ties a list row to one saved scene record and turns its click into either a purchase or a scene
 * change. InitInfo must run first: until it sets sceneData, update and OnClick return at once.
 * Both click paths write to the shared saved list, whose first entry holds the id of the current
 * scene on behalf of all of them. A purchase keeps the row on screen; a switch takes it down with
 * its panel.
 */
#include "game/CultivateScene/UI/SceneItem.h"

#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/Captions.h"
#include "game/CultivateScene/CultivateSceneOpener.h"
#include "game/CultivateScene/UI/CultivateBotPanel.h"
#include "game/CultivateScene/UI/MoneyPanel.h"
#include "game/CultivateScene/UI/SceneSwitchPanel.h"
#include "game/Data/GameDataMgr.h"
#include "game/Data/SaveTransaction.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "game/Framework/Scene/SceneMgr.h"
#include "game/Framework/UI/UIMgr.h"
#include "game/LoginScene/UI/JoystickPanel.h"
#include "game/LoginScene/UI/LoadingPanel.h"

void SceneItem::awake()
{
    GROVE_CHECK_OR_RETURN(btnSceneItem, , "SceneItem \"", gameObject()->name(),
                          "\": the row template sets no btnSceneItem to click");
    btnSceneItem->onClick.add(engine::Delegate<>(this, &SceneItem::OnClick));
}

void SceneItem::InitInfo(int Index)
{
    sceneDataList = &GameDataMgr::Instance()->sceneDataList;
    btnScene = gameObject()->GetComponent<engine::Button>();
    GROVE_CHECK_OR_RETURN(Index >= 0 && std::size_t(Index) < sceneDataList->size(), , "SceneItem: scene ", Index,
                          " is not one of the ", sceneDataList->size(), " saved scenes");
    sceneData = &(*sceneDataList)[std::size_t(Index)];
    ShowPicture();
    // The current scene's id is read from entry 0, whichever scene this row shows; the nowSceneId
    // of the row's own record is not consulted.
    if (imgCurrent)
        imgCurrent->SetActive(sceneData->id == (*sceneDataList)[0].nowSceneId);
    if (sceneData->isUnlock) {
        txtName->setText(sceneData->name);
        imgKey->SetActive(false);
    } else {
        txtName->setText(sceneData->name + Caption::kUnlockNeeds + std::to_string(sceneData->unlockKey));
        imgKey->SetActive(true);
    }
}

// Looks the picture up by the record's id, not by the row's position in the list. An id outside
// the scene table leaves the template's image untouched.
void SceneItem::ShowPicture()
{
    const std::vector<SceneInfo>& table = GameDataMgr::Instance()->sceneInfoLise;
    if (!imgIcon || sceneData->id < 0 || std::size_t(sceneData->id) >= table.size())
        return;
    // A scene without a picture keeps the template's plain badge.
    engine::SpritePtr picture =
        engine::Sprites::find("SpriteAtlas/Icon_ItemIcons/Icon_Scene_" + table[std::size_t(sceneData->id)].nameScene);
    if (!picture)
        return;
    imgIcon->setSprite(std::move(picture));
    imgIcon->setColor(engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
}

void SceneItem::update()
{
    if (!sceneData || !btnScene)
        return;
    // Checked each frame because the key balance can change while the list is open. With a price
    // of 5, a locked row becomes pressable at 5 keys and is disabled again at 4; an unlocked one
    // ignores the balance.
    btnScene->setInteractable(sceneData->isUnlock || GameDataMgr::Instance()->moneyData.key >= sceneData->unlockKey);
}

void SceneItem::OnClick()
{
    if (!sceneData)
        return;
    if (sceneData->isUnlock)
        SwitchTo();
    else
        Unlock();
}

void SceneItem::Unlock()
{
    // The button is disabled while the keys fall short, but only from the frame after they fell.
    if (GameDataMgr::Instance()->moneyData.key < sceneData->unlockKey)
        return;
    // The keys paid and the scene unlocked reach the disk together or not at all.
    SaveTransaction transaction;
    // The cashier takes the keys and saves the money file.
    EventCenter::Instance()->EventTrigger<E_EventType::E_SceneUnlock>(this);
    // Set only after the event has been raised. From here on a click goes to SwitchTo, so the
    // scene cannot be paid for twice.
    sceneData->isUnlock = true;
    GameDataMgr::Instance()->SaveSceneDataList();
    if (btnScene)
        btnScene->setInteractable(true);
    txtName->setText(sceneData->name);
    imgKey->SetActive(false);
}

void SceneItem::SwitchTo()
{
    GameDataMgr* data = GameDataMgr::Instance();
    (*sceneDataList)[0].nowSceneId = sceneData->id;
    // Saved while the row and its pointers still exist, and before the load starts.
    data->SaveSceneDataList();
    // Hiding the switch panel below destroys this row.
    int32_t sceneId = sceneData->id;

    UIMgr* ui = UIMgr::Instance();
    ui->HidePanel<SceneSwitchPanel>();
    ui->HidePanel<JoystickPanel>();
    ui->HidePanel<MoneyPanel>();
    ui->HidePanel<CultivateBotPanel>();
    // Synchronous, so its show hook forgets the old scene before the load starts.
    ui->ShowPanel<LoadingPanel>(E_UILayer::System, {}, true);
    CultivateSceneOpener::Open(sceneId, SceneMgr::UnityAction(&CultivateSceneOpener::ShowLoadedScene));
}

void SceneItem::describe(engine::TypeBuilder<SceneItem>& type)
{
    type.field("btnSceneItem", &SceneItem::btnSceneItem)
        .field("txtName", &SceneItem::txtName)
        .field("imgKey", &SceneItem::imgKey)
        .field("imgIcon", &SceneItem::imgIcon)
        .field("imgCurrent", &SceneItem::imgCurrent);
}
