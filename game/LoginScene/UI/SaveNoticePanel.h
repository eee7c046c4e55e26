// A small, calm strip at the top of the screen, on the System layer, while saving fails (most
// likely a full phone); it goes as soon as a save works again. The progress stays in memory
// meanwhile, and the next save that works writes all of it.
#pragma once

#include "game/Framework/UI/BasePanel.h"

class SaveNoticePanel : public BasePanel {
public:
    void ShowMe() override {}
    void HideMe() override {}

    /// From now on, checks once a frame whether saving fails and shows or hides the strip with it.
    static void Watch();

private:
    static void Check();

    static inline bool s_watching = false;
    static inline bool s_shown = false;
};
