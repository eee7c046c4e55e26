// PNG encoding of a canvas.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

/// The canvas as a complete PNG file (8-bit RGBA, straight alpha).
std::vector<std::uint8_t> encodePng(const Canvas& canvas);

} // namespace assetgen
