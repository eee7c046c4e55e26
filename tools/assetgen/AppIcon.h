// The application icon for desktop menus: a small round world under its sun on a sky tile, in
// the flat shaded style of the item icons, drawn at each size rather than scaled down.
#pragma once

#include <array>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

/// The edge lengths the hicolor icon theme gets, in pixels.
inline constexpr std::array<int, 6> kAppIconSizes = {48, 64, 128, 192, 256, 512};
/// The edge of the icon the window itself carries.
inline constexpr int kWindowIconSize = 64;

Canvas drawAppIcon(int size);

} // namespace assetgen
