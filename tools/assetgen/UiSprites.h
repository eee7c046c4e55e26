// The interface sprites: panel, buttons, toggle, slider, joystick, progress bar, close button and
// icon badge, each with the nine-slice borders that let it stretch without distorting its corners.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

/// Pixels kept unstretched on each side. Zero on both sides of an axis means that axis scales as a
/// whole (the pills are stretched in length only); zero everywhere means a sprite drawn as a whole.
struct NineSlice {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct UiSprite {
    std::string name;
    Canvas image;
    NineSlice border;
};

/// Every interface sprite, drawn with antialiased edges.
std::vector<UiSprite> makeUiSprites();

/// The sprites' description: file name, size and nine-slice border of each, as JSON text.
std::string uiSpritesJson(const std::vector<UiSprite>& sprites);

} // namespace assetgen
