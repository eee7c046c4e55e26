// Covers the screen on the System layer during every scene change. Showing it forgets everything
// bound to the old scene; hiding it, once the new scene is in, puts the UI back over its camera.
#pragma once

#include "game/Framework/UI/BasePanel.h"

class LoadingPanel : public BasePanel {
public:
    /// Clears the scene-bound events, sound effects, pooled objects and the cultivation world.
    void ShowMe() override;
    /// Puts the UI camera on the new scene's main camera.
    void HideMe() override;

    /// Appends the panel manager's UI camera to the stack of the current scene's main camera (once:
    /// a second copy would draw every panel twice). Logs and does nothing without either camera.
    static void StackUICamera();
};
