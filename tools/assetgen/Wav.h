// 16-bit PCM RIFF/WAVE encoding of a synthesised sound.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/assetgen/Dsp.h"

namespace assetgen {

/// The whole file: a 44-byte header (RIFF, fmt, data) and the samples, dithered to 16 bits.
std::vector<std::uint8_t> encodeWav(const Sound& sound);

} // namespace assetgen
