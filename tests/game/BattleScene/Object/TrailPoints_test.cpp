/*
 * Checks the two components that feed a moving object's trail to its material as a current point
 * and a point lagging behind it. The fixture makes the mover and its renderer, Walk moves the
 * mover a frame's worth at a time, and Param reads back what reached the material. FireMotion
 * writes its points in the object's own space, SpeedDash in world space.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/BattleScene/Object/FireMotion.h"
#include "game/BattleScene/Object/SpeedDash.h"
#include "support/WorldFixture.h"

namespace {

// A moving object with one renderer whose material the trail components write.
class TrailTest : public testsupport::WorldFixture {
protected:
    TrailTest()
    {
        mover = engine::GameObject::Create("Mover");
        renderer = mover->AddComponent<engine::MeshRenderer>();
    }
    void Walk(float speed, int n)
    {
        for (int i = 0; i < n; ++i) {
            mover->transform()->translate({0, 0, speed / 24.0f});
            frames(1);
        }
    }
    // The fallback of -99 tells a parameter that was never written from one written as zero.
    glm::vec4 Param(const char* name) { return renderer->material()->getVector(name, glm::vec4(-99.0f)); }
    engine::GameObject* mover = nullptr;
    engine::MeshRenderer* renderer = nullptr;
};

TEST_F(TrailTest, FireMotionLagsAboutTwoUnitsAtSixUnitsASecondAndThenLeavesTheMaterialsAlone)
{
    auto* fire = mover->AddComponent<FireMotion>();
    fire->renderers = {renderer};
    frames(1);
    Walk(1.0f, 24);
    const glm::vec4 slow = Param("_CurPos");
    EXPECT_EQ(slow, glm::vec4(0.0f)) << "the current point in the object's own space";
    EXPECT_LT(Param("_PrePos").z, 0.0f) << "the lagging point behind it";
    EXPECT_GT(Param("_PrePos").z, -1.0f);
    Walk(6.0f, 48);
    EXPECT_NEAR(glm::distance(fire->prePos, fire->curPos), 2.0f, 0.35f);
    const glm::vec4 frozen = Param("_PrePos");
    // The mover keeps going at the same speed, so an unchanged value means that writing has
    // stopped, not that the object has.
    Walk(6.0f, 24);
    EXPECT_EQ(Param("_PrePos"), frozen) << "two units apart: the materials are left alone";
}

TEST_F(TrailTest, SpeedDashFollowsInWorldSpaceAndStartsAfreshAfterAJump)
{
    auto* holder = engine::GameObject::Create("Trail");
    auto* dash = holder->AddComponent<SpeedDash>();
    dash->MotionTarget = mover->transform();
    dash->renderers = {renderer};
    frames(1);
    Walk(12.0f, 12);
    // 12 frames at 12 / 24 units each make 6 units.
    EXPECT_NEAR(Param("_CurPos").z, 6.0f, 1e-4f);
    EXPECT_LT(Param("_PrePos").z, 6.0f);
    mover->transform()->setPosition({0, 0, 100});
    frames(1);
    EXPECT_EQ(dash->prePos, dash->curPos) << "a jump starts the trail at the object";
    EXPECT_EQ(Param("_PrePos"), glm::vec4(0, 0, 100, 0));
}

} // namespace
