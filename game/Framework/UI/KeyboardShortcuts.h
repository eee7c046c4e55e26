// The desktop's keys for the panels: Esc closes the top panel (in battle it asks to leave), Enter
// presses a dialog's default button, Space starts and pauses a focus session, F11 toggles full
// screen. Each key presses the button a tap would, so it does what that button does.
#pragma once

#include <string_view>

#include "engine/core/Component.h"

class KeyboardShortcuts : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "KeyboardShortcuts";

    void update() override;
};
