// The list of cultivation scenes, one SceneItem row each. The rows exist only while the panel is
// shown: every show builds them anew from the row template and every hide destroys them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/ScrollRect.h"
#include "game/Framework/UI/BasePanel.h"

class SceneSwitchPanel : public BasePanel {
public:
    /// The list whose content holds the rows.
    engine::Ref<engine::ScrollRect> scrollView;
    /// The rows made for the current show.
    std::vector<engine::Ref<engine::GameObject>> itemList;

    /// Builds one row per saved scene.
    void ShowMe() override;
    /// Destroys the rows.
    void HideMe() override;
    /// "btnQuit" and "btnBK" go back to the scene unlock panel. Other names are ignored.
    void ClickBtn(const std::string& btnName) override;
    /// Loads the row template and, once it arrives, adds the row for scene `index`.
    void CratingScene(int index);

private:
    // Counts shows and hides, so a template that arrives after the show that asked for it has ended
    // makes no row: otherwise it would outlive the hide and the next show would list it twice.
    std::uint32_t m_showSerial = 0;
};
