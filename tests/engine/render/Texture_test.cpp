#include <gtest/gtest.h>

#include "engine/render/Texture.h"

using namespace engine;

namespace {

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
    std::vector<std::uint8_t> source = {255, 0, 0, 255, 255, 0, 0, 0, 255, 0, 0, 255, 255, 0, 0, 0};
    EXPECT_EQ(halfSize(source, 2, 2), (std::vector<std::uint8_t>{255, 0, 0, 128}));
}

} // namespace
