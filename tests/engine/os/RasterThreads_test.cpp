/*
 * Checks how many software raster threads are chosen for a window size and core count, and that
 * LP_NUM_THREADS is filled in only when the user has not set it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/os/RasterThreads.h"

using namespace engine;

TEST(RasterThreadsTest, OneWorkerPerQuarterMegapixelWithinTwoAndTheCores)
{
    struct Case {
        glm::ivec2 pixels;
        unsigned cores;
        int threads;
    };
    // A share is 262144 pixels. 540x960 is 518400 pixels, or 1.98 shares, giving 2; 720x960 is
    // 2.64 shares, giving 3; 3840x2160 is 31.6 shares, held to the 15 cores. The core limit wins
    // over the minimum of two.
    const Case cases[] = {
        {{540, 960}, 15, 2}, // the portrait window
        {{720, 960}, 15, 3}, // part of a worker's share rounds up
        {{1080, 1920}, 15, 8}, {{3840, 2160}, 15, 15}, {{3840, 2160}, 4, 4},
        {{64, 64}, 15, 2},     {{540, 960}, 1, 1}, // one core: never more workers than cores
        {{540, 960}, 0, 1},                        // the core count unknown
        {{0, 0}, 15, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(softwareRasterThreads(c.pixels, c.cores), c.threads)
            << c.pixels.x << "x" << c.pixels.y << " on " << c.cores << " cores";
}

TEST(RasterThreadsTest, ACountTheUserSetIsKept)
{
    setenv("LP_NUM_THREADS", "7", 1);
    limitSoftwareRasterThreads({1080, 1920});
    EXPECT_STREQ(getenv("LP_NUM_THREADS"), "7");
    unsetenv("LP_NUM_THREADS");
    limitSoftwareRasterThreads({1080, 1920});
    ASSERT_NE(getenv("LP_NUM_THREADS"), nullptr);
    EXPECT_GE(std::atoi(getenv("LP_NUM_THREADS")), 1);
    unsetenv("LP_NUM_THREADS");
}
