// The panel that sells the current cultivation scene's items one at a time for focus. Each item
// bought appears in the scene and raises the minute income; once every item is bought, the same
// button plays a four-second wave over the scenery through the scene's transform effector.
// The panel is the payload of E_SceneUnlockItem: the cashier reads `nowSceneData` to take the price.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/CultivateScene/Object/TransformEffector.h"
#include "game/Data/SceneData.h"
#include "game/Framework/UI/BasePanel.h"

class SceneUnlockPanel : public BasePanel {
public:
    /// The wave rises for half of this and settles for the other half, in seconds.
    static constexpr float kWaveSeconds = 4.0f;
    /// How far above the authored `effect` the wave's crest reaches.
    static constexpr float kWavePeak = 25.0f;

    engine::Ref<engine::Button> btnFocus;
    engine::Ref<engine::Slider> sliderScene;
    engine::Ref<engine::Text> txtScene;
    engine::Ref<engine::Text> txtSceneAll;
    engine::Ref<engine::Text> txtSliderScene;
    engine::Ref<engine::Text> txtFocusValue;
    /// Every item of the current scene is bought.
    bool unlockAll = false;
    /// The current scene's saved record, whose `focus` is the price of one item.
    SceneData* nowSceneData = nullptr;
    /// The scene manager's items, taken at every show.
    std::vector<engine::Ref<engine::GameObject>> itemSonList;
    /// The scene's effector and its authored `distanceEnd` and `effect`, taken from the scene manager.
    engine::Ref<TransformEffector> transformEffector;
    float nowDistanceEnd = 0.0f;
    float nowEffect = 0.0f;
    /// Progress of the wave, 0 to 1.
    float nowTime = 0.0f;
    /// The wave is running.
    bool isTransformEffector = false;

    /// Reads the current scene's progress and fills the labels and the progress bar.
    void ShowMe() override;
    /// Nothing to detach: a running wave finishes by itself.
    void HideMe() override {}
    /// "btnFocus" buys the next item, or plays the wave once all are bought; "btnSwitchScene" opens
    /// the scene list. Other names are ignored.
    void ClickBtn(const std::string& btnName) override;
    /// One step of the wave; on the update hub only while the wave runs.
    void SceneUnlockPanelUpdate();

    /// Keeps the buy button pressable exactly while the focus balance covers the price.
    void update() override;
    void onDestroy() override;

private:
    int ItemCount() const { return int(itemSonList.size()); }
    // The scene's income text: its name, "场景：" and what its bought items earn each minute.
    void ShowSceneIncome();
    void BuyItem();
    void StartWave();
    // Where on the window (0..1 across and up) the world is not covered by this panel.
    glm::vec2 OpenView();
};
