// The shadow map covers what the camera shows outside opaque panels, at a resolution the view can use.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/ShadowFit.h"

using namespace engine;

namespace {

// A camera 10 m above the origin looking straight down, 90 degrees wide, on a 100 x 100 viewport.
glm::mat4 lookingDown()
{
    // The up vector is z because the view runs along y; with y as up, lookAt would cross two
    // parallel vectors and give no usable matrix. At 90 degrees the half-width equals the depth,
    // so the ground 10 m below is seen from -10 to 10.
    glm::mat4 view = glm::lookAt(glm::vec3(0, 10, 0), glm::vec3(0), glm::vec3(0, 0, 1));
    return glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 100.0f) * view;
}

Bounds box(glm::vec3 lo, glm::vec3 hi)
{
    Bounds b;
    b.add(lo);
    b.add(hi);
    return b;
}

} // namespace

TEST(ShadowFit, TheSeenRegionIsTheReceiversInViewOutsideTheLargestPanel)
{
    const glm::ivec4 viewport{0, 0, 100, 100};
    // The receivers stand 1 m tall, so from the camera they lie at depths 9 to 10.
    const Bounds ground = box({-50, 0, -50}, {50, 1, 50});
    struct Case {
        const char* what;
        std::vector<glm::ivec4> covered;
        float distance;
        bool empty;
        float halfWidth; // of the region in x, when not empty
    };
    // A distance of 9.5 ends at y = 0.5, inside the receivers, and sees 9.5 m to each side. A
    // distance of 8 ends at y = 2, above their top at 1, so nothing is left. The middle panel
    // leaves strips that still reach the edges of the view, hence the full 10.
    const Case cases[] = {
        {"nothing covered: the ground under the whole view", {}, 100.0f, false, 10.0f},
        {"the shadow distance cuts the view short", {}, 9.5f, false, 9.5f},
        {"the ground lies beyond the shadow distance", {}, 8.0f, true, 0.0f},
        {"a panel over the whole view hides every receiver", {{0, 0, 100, 100}}, 100.0f, true, 0.0f},
        {"a larger-than-the-view panel too", {{-10, -10, 200, 200}}, 100.0f, true, 0.0f},
        {"a panel over the middle leaves the strips around it", {{25, 25, 50, 50}}, 100.0f, false, 10.0f},
    };
    for (const Case& c : cases) {
        Bounds seen = seenRegion(lookingDown(), viewport, c.covered, ground, c.distance);
        EXPECT_EQ(seen.empty(), c.empty) << c.what;
        if (!seen.empty()) {
            EXPECT_NEAR(seen.max.x, c.halfWidth, 0.2f) << c.what;
            EXPECT_LE(seen.max.y, 1.0f) << c.what << ": no higher than the receivers";
        }
    }
}

TEST(ShadowFit, TheMapIsAsFineAsTheRegionIsLargeOnScreen)
{
    const glm::ivec4 small{0, 0, 100, 100}, large{0, 0, 1080, 1920};
    const Bounds whole = box({-10, 0, -10}, {10, 0, 10});
    // In the 20 m wide view this takes a twentieth each way: about 54 x 96 pixels of the large
    // viewport, so the smallest map will do even there.
    const Bounds corner = box({0, 0, 0}, {1, 0, 1});
    EXPECT_EQ(shadowResolution(lookingDown(), small, whole), kMinShadowMap) << "a small view needs few texels";
    EXPECT_EQ(shadowResolution(lookingDown(), large, whole), kMaxShadowMap) << "a tall window is capped";
    // Lies between the two limits, so this case tests the sizing itself and not the clamping.
    EXPECT_EQ(shadowResolution(lookingDown(), {0, 0, 540, 960}, whole), 1024);
    EXPECT_EQ(shadowResolution(lookingDown(), large, corner), kMinShadowMap) << "a region of a few pixels";
}
