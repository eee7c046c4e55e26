/*
 * Fills a scroll list with one row per saved scene, requesting the row template asynchronously for
 * each. ShowMe only issues the requests; the callbacks made in CratingScene add the rows, so the
 * list may still be incomplete when ShowMe returns. A serial stepped by shows and hides tells a
 * callback whether the show that asked for it is still the current one.
 */
#include "game/CultivateScene/UI/SceneSwitchPanel.h"

#include <memory>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/CultivateScene/UI/SceneItem.h"
#include "game/CultivateScene/UI/SceneUnlockPanel.h"
#include "game/Data/GameDataMgr.h"
#include "game/Framework/AB/ABResMgr.h"
#include "game/Framework/UI/UIMgr.h"

void SceneSwitchPanel::ShowMe()
{
    ++m_showSerial;
    scrollView = GetControl<engine::ScrollRect>("scrollView");
    int count = int(GameDataMgr::Instance()->sceneDataList.size());
    for (int index = 0; index < count; ++index)
        CratingScene(index);
}

void SceneSwitchPanel::HideMe()
{
    ++m_showSerial;
    // A reference whose object is already gone gives null and is skipped.
    for (auto& row : itemList)
        if (engine::GameObject* object = row.get())
            engine::Object::Destroy(object);
    itemList.clear();
}

void SceneSwitchPanel::ClickBtn(const std::string& btnName)
{
    if (btnName != "btnQuit" && btnName != "btnBK")
        return;
    UIMgr::Instance()->HidePanel<SceneSwitchPanel>();
    UIMgr::Instance()->ShowPanel<SceneUnlockPanel>(E_UILayer::Middle);
}

void SceneSwitchPanel::CratingScene(int index)
{
    // The panel may be gone, or shown anew, by the time the template arrives.
    engine::Ref<SceneSwitchPanel> self(this);
    // The first show runs under serial 1, its hide makes it 2 and the next show 3. A template
    // requested under 1 that arrives then is dropped, while those requested under 3 make rows.
    std::uint32_t serial = m_showSerial;
    ABResMgr::Instance()->LoadResAsync<engine::Template>(
        "ui", "SceneItem", [self, serial, index](std::shared_ptr<engine::Template> templ) {
            SceneSwitchPanel* panel = self.get();
            if (!templ || !panel || panel->m_showSerial != serial)
                return;
            engine::RectTransform* content = panel->scrollView ? panel->scrollView->content.get() : nullptr;
            GROVE_CHECK_OR_RETURN(content, ,
                                  "SceneSwitchPanel: the scroll view \"scrollView\" has no content to hold the rows");
            engine::GameObject* row = engine::Instantiate(*templ, content, false);
            if (!row)
                return;
            // Distinct names let a script or a person tell the rows apart.
            row->setName("SceneItem" + std::to_string(index));
            // Listed before the component check, so that a row without a SceneItem is still
            // destroyed by HideMe.
            panel->itemList.emplace_back(row);
            SceneItem* item = row->GetComponent<SceneItem>();
            GROVE_CHECK_OR_RETURN(item, , "row template \"SceneItem\" has no SceneItem component on its root");
            item->InitInfo(index);
        });
}
