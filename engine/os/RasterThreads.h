// How many worker threads a software rasteriser (a GL driver drawing on the CPU) should split the
// picture among. Each worker wakes whoever waits for the frame, and every frame is shared out among
// all of them: in a focus session, one frame a second, more workers than the picture needs cost CPU
// and wake-ups for nothing, while fewer than it needs slow play below its frame rate.
#pragma once

#include <glm/glm.hpp>

namespace engine {

/// One worker per 256k pixels of a picture of `pixels` (540 x 960: two; 1080 x 1920: eight), at least
/// two, at most `cores`.
int softwareRasterThreads(glm::ivec2 pixels, unsigned cores);

/// Tells the software rasteriser, before the first GL context exists, to use softwareRasterThreads
/// for a picture of `pixels` on this machine's cores. Drivers drawing on a GPU ignore it; a count the
/// user already set is kept.
void limitSoftwareRasterThreads(glm::ivec2 pixels);

} // namespace engine
