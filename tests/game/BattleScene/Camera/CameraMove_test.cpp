/*
 * Steps the world by chosen frame times and checks where CameraMove puts the camera. It turns the
 * offset into the target's frame to get a goal, then covers part of the remaining distance each
 * frame, leaving the rotation alone. Without a target it does not move.
 */
#include "game/BattleScene/Camera/CameraMove.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "support/WorldFixture.h"

namespace {

class FollowTest : public testsupport::WorldFixture {
protected:
    void Step(double frameTime) { world().step(frameTime); }
};

TEST_F(FollowTest, TheCameraClosesItsShareOfTheGapToTheOffsetInTheTargetsFrame)
{
    struct Case {
        double frameTime;
        float share;
    };
    // The share is five times the frame time, capped at 1: 1/24 s gives 5/24, 0.2 s gives exactly
    // 1, and 0.5 s would give 2.5 and overshoot without the cap.
    for (Case c : {Case{1.0 / 24.0, 5.0f / 24.0f}, Case{0.2, 1.0f}, Case{0.5, 1.0f}}) {
        auto* target = engine::GameObject::Create("Squad");
        // The turn tells the target's frame from the world's: an offset used unrotated would aim
        // at (1, 8, -10).
        target->transform()->setRotation(engine::Transform::eulerToQuat({0, 90, 0})); // forward is +x
        auto* camera = engine::GameObject::Create("Camera")->AddComponent<CameraMove>();
        camera->offsetPos = {1.0f, 8.0f, -10.0f};
        camera->target = target->transform();
        const glm::quat authored = camera->transform()->rotation();
        Step(c.frameTime);
        // 10 behind along +x, 8 up, 1 to the right (which is -z when facing +x).
        const glm::vec3 goal(-10.0f, 8.0f, -1.0f);
        EXPECT_NEAR(glm::distance(camera->targetPos, goal), 0.0f, 1e-4f);
        // The camera starts at the origin, so after one step its position is simply the goal times
        // the share.
        EXPECT_NEAR(glm::distance(camera->transform()->position(), goal * c.share), 0.0f, 1e-4f) << c.frameTime;
        EXPECT_EQ(camera->transform()->rotation(), authored) << "the rotation stays as authored";
        engine::Object::Destroy(target);
        engine::Object::Destroy(camera->gameObject());
        // A step of no time carries out the destruction without moving anything, so the next case
        // starts with its own pair only.
        Step(0.0);
    }
}

TEST_F(FollowTest, WithoutATargetTheCameraStays)
{
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<CameraMove>();
    camera->offsetPos = {0.0f, 8.0f, -10.0f};
    camera->transform()->setPosition({1, 2, 3});
    frames(5);
    EXPECT_EQ(camera->transform()->position(), glm::vec3(1, 2, 3));
}

} // namespace
