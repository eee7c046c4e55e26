// The base of the two panels shown over the running battle (the result and the leave dialog): one
// message label, and the sound effects paused while the panel is up. Nothing else pauses.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/Framework/UI/BasePanel.h"

class BattleOverlayPanel : public BasePanel {
public:
    engine::Ref<engine::Text> txtInfo;

    void ShowMe() override;
    void HideMe() override;
    /// Puts `info` into the "txtInfo" label.
    void ChangeInfo(const std::string& info);
};
