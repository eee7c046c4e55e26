// The damaged rectangles a frame redraws: what is cut out of them, where a box lands on screen, and how
// they are joined.
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/DamageRegion.h"

using namespace engine;

namespace {

std::int64_t areaOf(const std::vector<glm::ivec4>& rects)
{
    std::int64_t sum = 0;
    for (const glm::ivec4& r : rects)
        sum += std::int64_t(r.z) * r.w;
    return sum;
}

bool covers(const std::vector<glm::ivec4>& rects, glm::ivec2 p)
{
    return std::any_of(rects.begin(), rects.end(), [p](const glm::ivec4& r) {
        return p.x >= r.x && p.x < r.x + r.z && p.y >= r.y && p.y < r.y + r.w;
    });
}

} // namespace

TEST(DamageRegion, SubtractingAHoleLeavesExactlyThePixelsOutsideIt)
{
    const glm::ivec4 from{0, 0, 100, 60};
    struct Case {
        const char* what;
        glm::ivec4 hole;
        std::size_t pieces;
    };
    const Case cases[] = {
        {"a hole in the middle", {40, 20, 20, 20}, 4},    {"a hole beside it", {200, 0, 10, 10}, 1},
        {"a hole over all of it", {-5, -5, 200, 200}, 0}, {"a hole across its width", {-10, 20, 200, 10}, 2},
        {"a hole at a corner", {80, 50, 40, 40}, 2},      {"a hole that only touches its edge", {100, 0, 10, 60}, 1},
    };
    for (const Case& c : cases) {
        std::vector<glm::ivec4> out;
        subtractPixels(from, c.hole, out);
        EXPECT_EQ(out.size(), c.pieces) << c.what;
        glm::ivec4 cut = intersectPixels(from, c.hole);
        EXPECT_EQ(areaOf(out), std::int64_t(from.z) * from.w - std::int64_t(cut.z) * cut.w) << c.what;
        // Every pixel of `from` is either in the hole or in exactly one piece.
        for (int y = from.y; y < from.y + from.w; y += 3)
            for (int x = from.x; x < from.x + from.z; x += 3) {
                bool inHole = x >= c.hole.x && x < c.hole.x + c.hole.z && y >= c.hole.y && y < c.hole.y + c.hole.w;
                int count = int(std::count_if(out.begin(), out.end(), [&](const glm::ivec4& r) {
                    return x >= r.x && x < r.x + r.z && y >= r.y && y < r.y + r.w;
                }));
                ASSERT_EQ(count, inHole ? 0 : 1) << c.what << " at " << x << "," << y;
            }
    }
}

TEST(DamageRegion, ABoxOnScreenIsCoveredWithAPixelToSpare)
{
    const glm::ivec4 viewport{0, 0, 200, 100};
    // Pixels to clip space, as the widget toolkit's overlay draws are placed.
    const glm::mat4 pixels = glm::ortho(0.0f, 200.0f, 0.0f, 100.0f, -1.0f, 1.0f);
    Bounds label;
    label.add({20.5f, 30.0f, 0.0f});
    label.add({60.0f, 40.2f, 0.0f});
    glm::ivec4 r = screenRect(label, pixels, viewport);
    EXPECT_LE(r.x, 19);
    EXPECT_LE(r.y, 29);
    EXPECT_GE(r.x + r.z, 61);
    EXPECT_GE(r.y + r.w, 42);
    EXPECT_LE(r.z, 44) << "no more than a few pixels beyond the box";

    Bounds outside;
    outside.add({300, 30, 0});
    outside.add({400, 40, 0});
    EXPECT_EQ(screenRect(outside, pixels, viewport).z, 0) << "a box beside the view damages nothing";

    // A box reaching behind a perspective camera folds over: the whole view is claimed.
    glm::mat4 camera = glm::perspective(glm::radians(60.0f), 2.0f, 0.1f, 100.0f) *
                       glm::lookAt(glm::vec3(0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
    Bounds around;
    around.add({-1, -1, -5});
    around.add({1, 1, 5});
    EXPECT_EQ(screenRect(around, camera, viewport), viewport);
}

TEST(DamageRegion, TheLargestHolesAreCutFirst)
{
    // Opaque pills and a bar listed before the panel: however many pieces the small ones make, the
    // panel's inside is never drawn.
    DamageRegion region;
    region.setTarget({540, 960});
    region.addOutside(
        {0, 0, 540, 960},
        {{40, 896, 120, 16}, {210, 896, 120, 16}, {380, 896, 120, 16}, {19, 20, 502, 85}, {54, 225, 432, 550}});
    EXPECT_FALSE(covers(region.rects(), {270, 500})) << "the panel";
    EXPECT_FALSE(covers(region.rects(), {270, 60})) << "the bar";
    EXPECT_TRUE(covers(region.rects(), {270, 150}));
    EXPECT_TRUE(covers(region.rects(), {20, 500}));
}

TEST(DamageRegion, StripsAroundAPanelStayApartWhileNearbyRectanglesJoin)
{
    DamageRegion region;
    region.setTarget({540, 960});
    // The world around an opaque panel: four strips that a rectangle around them would not save.
    region.addOutside({0, 0, 540, 960}, {{40, 200, 460, 600}});
    region.add({200, 500, 100, 40}); // a label inside the panel
    region.merge();
    EXPECT_EQ(region.rects().size(), 5u);
    EXPECT_FALSE(covers(region.rects(), {100, 300})) << "the panel's unchanged inside is kept";
    EXPECT_TRUE(covers(region.rects(), {250, 520}));
    EXPECT_TRUE(covers(region.rects(), {10, 10}));

    // A label's old and new places overlap: one rectangle around both.
    DamageRegion label;
    label.setTarget({540, 960});
    label.add({200, 500, 100, 40});
    label.add({204, 500, 100, 40});
    label.add({-50, 950, 100, 100}); // cut to the target
    label.merge();
    ASSERT_EQ(label.rects().size(), 2u);
    EXPECT_TRUE(covers(label.rects(), {303, 520}));
    EXPECT_TRUE(covers(label.rects(), {0, 959}));
    EXPECT_FALSE(covers(label.rects(), {60, 959}));
    EXPECT_EQ(label.bounds(), glm::ivec4(0, 500, 304, 460)) << "around both, cut to the target";
    EXPECT_EQ(DamageRegion().bounds(), glm::ivec4(0));

    // However many small changes, the walks stay few.
    DamageRegion many;
    many.setTarget({540, 960});
    for (int i = 0; i < 30; ++i)
        many.add({(i % 6) * 90, (i / 6) * 190, 8, 8});
    many.merge();
    EXPECT_LE(many.rects().size(), DamageRegion::kMaxRects);
    for (int i = 0; i < 30; ++i)
        EXPECT_TRUE(covers(many.rects(), {(i % 6) * 90 + 4, (i / 6) * 190 + 4})) << "change " << i;
}
