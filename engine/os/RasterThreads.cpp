#include "engine/os/RasterThreads.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

namespace engine {

int softwareRasterThreads(glm::ivec2 pixels, unsigned cores)
{
    constexpr std::int64_t kPixelsPerThread = 256 * 1024;
    std::int64_t area = std::int64_t(std::max(pixels.x, 0)) * std::max(pixels.y, 0);
    std::int64_t wanted = std::max<std::int64_t>(2, (area + kPixelsPerThread - 1) / kPixelsPerThread);
    return int(std::clamp<std::int64_t>(wanted, 1, std::max(1u, cores)));
}

void limitSoftwareRasterThreads(glm::ivec2 pixels)
{
    // Mesa's CPU rasterisers read it when their first context is made; GPU drivers never do.
    std::string threads = std::to_string(softwareRasterThreads(pixels, std::thread::hardware_concurrency()));
    setenv("LP_NUM_THREADS", threads.c_str(), 0);
}

} // namespace engine
