// The one-shot sound effects: the end-of-session chime and the battle sounds.
#pragma once

#include <vector>

#include "tools/assetgen/Dsp.h"

namespace assetgen {

/// Sample rate of every sound effect.
inline constexpr int kEffectRate = 44100;

/// Every sound effect under its asset name, mono at kEffectRate, peaks below full scale.
std::vector<NamedSound> makeSoundEffects();

} // namespace assetgen
