// The rest that follows every completed focus session: a countdown of the stored rest length on the
// one-second game-time timer, shown here and mirrored on the focus panel. When it runs out the chime
// plays, the focus panel returns to Ready and, with automatic focus on, the next session starts.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/Framework/UI/BasePanel.h"

class StartRestPanel : public BasePanel {
public:
    /// Start the next session when the rest runs out; the setting as it was at this panel's show.
    bool autoFocus = false;
    /// Rest length in seconds, copied from the settings at every show.
    int restTime = 0;
    /// Remaining rest seconds.
    int nowRestTime = 0;
    /// Key of the rest countdown; the focus panel removes it to skip the rest.
    int restKeyId = 0;
    /// "休息中 " and the remaining time.
    engine::Ref<engine::Text> txtTime;

    /// Reloads the rest length and automatic focus, shows the full rest, listens for E_FocusEnd.
    void ShowMe() override;
    /// Stops listening; a running countdown keeps running.
    void HideMe() override;
    /// E_FocusEnd: starts the rest countdown.
    void restFocus();

private:
    // One second of rest: shown here and on the focus panel.
    void RestTick();
    // The rest ran out: chime, focus panel back to Ready (and the next session with automatic focus).
    void RestOver();
};
