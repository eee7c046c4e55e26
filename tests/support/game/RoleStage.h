// The cultivation scene's panels with the role models and animation clips of the built-in store,
// every role of the table in the save at level 1 (as the start-up sequence leaves it), and helpers
// to read the rows of a list in screen order.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "support/game/ScenePanelStage.h"

namespace rolepanels {

class RoleStage : public scenepanels::ScenePanelStage {
protected:
    RoleStage() : ScenePanelStage({"Role", "Anim/Character"})
    {
        GameDataMgr* game = GameDataMgr::Instance();
        for (int i = 0; i < int(game->roleInfoLise.size()); ++i)
            game->roleDataList.push_back(RoleData(i, 1));
        EnterScene();
    }

    /// Component T of every row under the content of the list `list`, in screen order.
    template <typename T> static std::vector<T*> Rows(const std::string& list)
    {
        std::vector<T*> rows;
        engine::GameObject* view = engine::GameObject::Find(list);
        engine::Transform* content = view ? view->transform()->find("Viewport/Content") : nullptr;
        for (int i = 0; content && i < content->gameObject()->childCount(); ++i) {
            engine::GameObject* row = content->gameObject()->child(i);
            if (T* item = row->activeSelf() ? row->GetComponent<T>() : nullptr)
                rows.push_back(item);
        }
        return rows;
    }
    /// Presses the button at `path` below the shown panel `panel`.
    static void Press(const std::string& panel, const std::string& path)
    {
        engine::GameObject* root = engine::GameObject::Find(panel);
        ASSERT_NE(root, nullptr) << panel;
        engine::Transform* button = root->transform()->find(path);
        ASSERT_NE(button, nullptr) << panel << "/" << path;
        button->gameObject()->GetComponent<engine::Button>()->press();
    }
    static RoleData& Role(int id) { return GameDataMgr::Instance()->roleDataList[std::size_t(id)]; }
};

} // namespace rolepanels
