/*
 * Tests the CPU side of textures: halving a picture for the next mip level, patching such a level
 * after part of the picture changed, and tracking which pixels differ from an earlier version.
 * Pictures are RGBA bytes in rows, four per pixel. A user of a texture remembers the version it
 * copied and later asks for the changes since; the answer is a rectangle, an empty one, or no
 * value when the whole picture has to be copied again.
 */
#include <gtest/gtest.h>

#include "engine/render/Texture.h"

using namespace engine;

namespace {

// One opaque pixel per value, so a case can be written as a list of brightnesses.
std::vector<std::uint8_t> grey(std::initializer_list<int> values)
{
    std::vector<std::uint8_t> rgba;
    for (int v : values)
        rgba.insert(rgba.end(), {std::uint8_t(v), std::uint8_t(v), std::uint8_t(v), 255});
    return rgba;
}

struct HalfSizeCase {
    const char* what;
    int width, height;
    std::vector<std::uint8_t> source;
    std::vector<std::uint8_t> expected;
};

TEST(TextureMips, EachLevelAveragesTheBlockItCovers)
{
    // Means are rounded: 0 + 10 + 20 + 31 = 61, a quarter of which is 15.25, so 15. A side of
    // length 1 stays 1, so the column averages pairs: 0 and 40 give 20. In the 3x1 case the single
    // result is the mean of 10 and 30; the 200 takes no part.
    const HalfSizeCase cases[] = {
        {"a 2x2 block becomes its rounded mean", 2, 2, grey({0, 10, 20, 31}), grey({15})},
        {"4x2 halves to 2x1", 4, 2, grey({0, 0, 100, 100, 0, 0, 100, 100}), grey({0, 100})},
        {"a 1-pixel-wide column halves its height only", 1, 4, grey({0, 40, 80, 120}), grey({20, 100})},
        {"an odd width repeats the edge pixel", 3, 1, grey({10, 30, 200}), grey({20})},
        {"1x1 stays 1x1", 1, 1, grey({77}), grey({77})},
    };
    for (const HalfSizeCase& c : cases)
        EXPECT_EQ(halfSize(c.source, c.width, c.height), c.expected) << c.what;
}

TEST(TextureMips, AlphaIsAveragedLikeTheColours)
{
    // Alpha 255, 0, 255, 0 has the mean 127.5, which rounds up to 128. The red stays 255 because
    // all four pixels hold it, the transparent ones too.
    std::vector<std::uint8_t> source = {255, 0, 0, 255, 255, 0, 0, 0, 255, 0, 0, 255, 255, 0, 0, 0};
    EXPECT_EQ(halfSize(source, 2, 2), (std::vector<std::uint8_t>{255, 0, 0, 128}));
}

// Mip levels brought up to date after a region changed equal levels made from the whole new picture.
TEST(TextureMips, AnUpdatedRegionMatchesARebuiltLevel)
{
    struct Case {
        const char* what;
        int width, height;
        PixelRect changed;
    };
    // The odd rectangle spans x 1..3 and y 3..6. It cuts through 2x2 blocks, so the update has to
    // widen it to whole blocks (columns 0..1, rows 1..3 of the half level) and read unchanged
    // neighbours as well.
    const Case cases[] = {
        {"an even rectangle inside", 8, 8, {2, 2, 2, 2}},
        {"an odd rectangle straddling blocks", 8, 8, {1, 3, 3, 4}},
        {"the last column of an odd width", 5, 4, {4, 0, 1, 4}},
        {"one pixel in a corner", 6, 6, {5, 5, 1, 1}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> picture(std::size_t(c.width * c.height) * 4);
        // Neighbouring bytes differ, so an average taken from the wrong block does not match by
        // chance.
        for (std::size_t i = 0; i < picture.size(); ++i)
            picture[i] = std::uint8_t(i * 37 % 251);
        // Taken from the old picture on purpose: the update must bring exactly the stale part of
        // it up to date.
        std::vector<std::uint8_t> half = halfSize(picture, c.width, c.height);
        for (int y = c.changed.y; y < c.changed.y + c.changed.height; ++y)
            for (int x = c.changed.x; x < c.changed.x + c.changed.width; ++x)
                for (int k = 0; k < 4; ++k)
                    picture[std::size_t((y * c.width + x) * 4 + k)] = std::uint8_t(255 - k * 60);
        updateHalfSize(picture, c.width, c.height, c.changed, half);
        EXPECT_EQ(half, halfSize(picture, c.width, c.height)) << c.what;
    }
}

TEST(TextureRegions, ChangesSinceACopyAreTheUnionOfTheRegionsOrTheWhole)
{
    Texture t(4, 4, std::vector<std::uint8_t>(64, 0));
    std::uint64_t start = t.version();
    std::vector<std::uint8_t> next(64, 9);
    // Takes a full-size picture together with the rectangle, and copies just the pixels inside
    // that rectangle.
    t.setRegion(next, {0, 0, 1, 1});
    std::uint64_t afterFirst = t.version();
    t.setRegion(next, {2, 3, 2, 1});
    // The answer is one bounding rectangle: (0, 0) and the strip x 2..3 at y 3 together span all
    // of 4x4. Asked from after the first change, only the strip remains.
    EXPECT_EQ(t.changedSince(start), (PixelRect{0, 0, 4, 4}));
    EXPECT_EQ(t.changedSince(afterFirst), (PixelRect{2, 3, 2, 1}));
    // An empty rectangle means up to date, unlike a missing value, which means copy everything.
    EXPECT_TRUE(t.changedSince(t.version())->empty());
    EXPECT_EQ(t.pixels()[0], 9);
    EXPECT_EQ(t.pixels()[(1 * 4 + 1) * 4], 0) << "outside the regions the old pixels stay";

    t.setPixels(4, 4, next);
    EXPECT_FALSE(t.changedSince(afterFirst).has_value()) << "replaced whole: send it whole";
    EXPECT_FALSE(t.changedSince(0).has_value());
}

TEST(TextureOpacity, AnyAlphaBelowFullMakesATextureTranslucent)
{
    Texture t(2, 1, {1, 2, 3, 255, 4, 5, 6, 255});
    EXPECT_TRUE(t.opaque());
    // Only the second pixel is replaced, and its alpha falls by one, from 255 to 254. That is
    // enough, and the answer given before must not be kept.
    t.setRegion({1, 2, 3, 255, 4, 5, 6, 254}, {1, 0, 1, 1});
    EXPECT_FALSE(t.opaque()) << "worked out again for the new version";
}

} // namespace
