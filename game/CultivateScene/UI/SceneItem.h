// One row of the scene list. A locked scene shows its key price and is unlocked for keys; an
// unlocked scene is a switch button: it becomes the saved current scene and is loaded behind the
// loading panel. The row is the payload of E_SceneUnlock: the cashier reads `sceneData` for the price.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistryFwd.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Data/SceneData.h"

class SceneItem : public engine::Component {
public:
    static void describe(engine::TypeBuilder<SceneItem>& type);

    /// The button whose click the row handles (set in the row template).
    engine::Ref<engine::Button> btnSceneItem;
    /// The scene's name, with the key price while locked (set in the template).
    engine::Ref<engine::Text> txtName;
    /// The key icon shown while the scene is locked (set in the template).
    engine::Ref<engine::GameObject> imgKey;
    /// The scene's picture (set in the template): the scene's own from the icon atlas where it has one.
    engine::Ref<engine::Image> imgIcon;
    /// The "当前" tag shown on the row of the scene being played (set in the template).
    engine::Ref<engine::GameObject> imgCurrent;
    /// The button on the row's own object, pressable while the row can act.
    engine::Ref<engine::Button> btnScene;
    /// The saved scene list and this row's record in it.
    std::vector<SceneData>* sceneDataList = nullptr;
    SceneData* sceneData = nullptr;

    /// Shows scene `Index` of the saved list.
    void InitInfo(int Index);

    /// Registers the click handler.
    void awake() override;
    /// A locked scene can be pressed only while the keys cover its price.
    void update() override;

private:
    void ShowPicture();
    void OnClick();
    void Unlock();
    void SwitchTo();
};
