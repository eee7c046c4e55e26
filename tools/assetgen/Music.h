// The background loop: a calm lo-fi track of pads, electric piano, bass, a plucked melody and
// soft drums, rendered so its end flows into its start without a seam.
#pragma once

#include "tools/assetgen/Dsp.h"

namespace assetgen {

/// Sample rate of the background loop (stereo; lo-fi needs nothing above 11 kHz).
inline constexpr int kMusicRate = 22050;

/// The whole loop, stereo at kMusicRate: 20 bars at 75 beats a minute, 64 seconds.
Sound makeMusicLoop();

} // namespace assetgen
