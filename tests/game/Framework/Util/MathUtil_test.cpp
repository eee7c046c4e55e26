/*
 * Pins the plain arithmetic helpers: angle conversion, distances within a plane, and the test for
 * a point inside a sector. The inputs are bare vectors, so no world or fixture is needed. The
 * tables put large differences on the ignored axis and place targets right on a limit, where a
 * wrong axis or a strict comparison would show.
 */
#include "game/Framework/Util/MathUtil.h"

#include <cmath>
#include <numbers>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

TEST(MathUtilAngles, ConvertBothWays)
{
    EXPECT_NEAR(MathUtil::Deg2Rad(180.0f), std::numbers::pi_v<float>, 1e-6f);
    EXPECT_NEAR(MathUtil::Rad2Deg(std::numbers::pi_v<float>), 180.0f, 1e-4f);
    EXPECT_FLOAT_EQ(MathUtil::Deg2Rad(-90.0f), -90.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(MathUtil::Rad2Deg(1.0f), 57.29578f);
}

TEST(MathUtilDistance, EachPlaneIgnoresItsOwnAxis)
{
    const glm::vec3 src(1.0f, 2.0f, 3.0f);
    // In the first row x differs by 3 and z by 4, giving 5 in XZ although the height differs by
    // 100. In XY the same row gives the root of 9 + 10000. The second row swaps the two roles.
    const struct {
        glm::vec3 target;
        float xz;
        float xy;
    } cases[] = {
        {{4.0f, 102.0f, 7.0f}, 5.0f, std::sqrt(10009.0f)},
        {{4.0f, 6.0f, -97.0f}, std::sqrt(10009.0f), 5.0f},
        {{1.0f, 2.0f, 3.0f}, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xz);
        EXPECT_FLOAT_EQ(MathUtil::GetObjDistanceXZ(src, c.target), c.xz);
        EXPECT_FLOAT_EQ(MathUtil::GetObjDistanceXY(src, c.target), c.xy);
    }
}

TEST(MathUtilDistance, ChecksIncludeTheLimit)
{
    const glm::vec3 src(0.0f, 0.0f, 0.0f);
    // Both planes see sides 3 and 4, so both distances are exactly 5. Counting the third axis as
    // well would give about 6.4 and fail the inclusive checks.
    const glm::vec3 target(3.0f, 4.0f, 4.0f);
    EXPECT_TRUE(MathUtil::CheckObjDistanceXZ(src, target, 5.0f));
    EXPECT_FALSE(MathUtil::CheckObjDistanceXZ(src, target, 4.99f));
    EXPECT_TRUE(MathUtil::CheckObjDistanceXY(src, target, 5.0f));
    EXPECT_FALSE(MathUtil::CheckObjDistanceXY(src, target, 4.99f));
}

TEST(MathUtilSector, HorizontalSectorTest)
{
    // The angle is the full width of the sector, half on each side of forward. The target {1, 0,
    // 1} is 45 degrees off a forward along x, so 90 includes it and 89.9, with a half of 44.95,
    // does not. A target straight behind needs the full 360. A forward with no horizontal part
    // gives no direction to measure from, and the target then counts as ahead.
    const struct {
        const char* what;
        glm::vec3 pos;
        glm::vec3 forward;
        glm::vec3 target;
        float radius;
        float angle;
        bool inside;
    } cases[] = {
        {"ahead", {0, 0, 0}, {0, 0, 1}, {0, 0, 3}, 5, 60, true},
        {"beyond the radius", {0, 0, 0}, {0, 0, 1}, {0, 0, 6}, 5, 60, false},
        {"exactly at the radius", {0, 0, 0}, {0, 0, 1}, {0, 0, 5}, 5, 60, true},
        {"diagonal at the radius", {0, 0, 0}, {0, 0, 1}, {3, 0, 4}, 5, 90, true},
        {"at the radius and at half the angle", {0, 0, 0}, {0, 0, 1}, {5, 0, 0}, 5, 180, true},
        {"exactly at half the angle", {0, 0, 0}, {1, 0, 0}, {1, 0, 1}, 2, 90, true},
        {"just outside half the angle", {0, 0, 0}, {1, 0, 0}, {1, 0, 1}, 2, 89.9f, false},
        {"to the side", {0, 0, 0}, {0, 0, 1}, {3, 0, 0}, 5, 90, false},
        {"behind", {0, 0, 0}, {0, 0, 1}, {0, 0, -3}, 5, 359, false},
        {"behind, full circle", {0, 0, 0}, {0, 0, 1}, {0, 0, -3}, 5, 360, true},
        {"height ignored", {0, 0, 0}, {0, 10, 1}, {0, 50, 3}, 5, 10, true},
        {"zero forward counts as ahead", {0, 0, 0}, {0, 0, 0}, {0, 0, -3}, 5, 10, true},
        {"straight up forward counts as ahead", {0, 0, 0}, {0, 1, 0}, {0, 0, -3}, 5, 10, true},
        {"target at the position", {2, 0, 2}, {0, 0, 1}, {2, 0, 2}, 5, 10, true},
        {"away from the origin", {10, 0, 10}, {-1, 0, 0}, {7, 0, 10.5f}, 5, 30, true},
        {"away from the origin, wrong way", {10, 0, 10}, {1, 0, 0}, {7, 0, 10}, 5, 30, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MathUtil::IsInSectorRangXZ(c.pos, c.forward, c.target, c.radius, c.angle), c.inside);
    }
}
