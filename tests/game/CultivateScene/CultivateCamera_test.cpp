// The event bus is process-wide: every case runs in its own process.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/CultivateScene/Camera/CultivateCamera.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "support/WorldFixture.h"

namespace {

class CultivateCameraTest : public testsupport::WorldFixture {
protected:
    CultivateCameraTest()
    {
        pivot = engine::GameObject::Create("CameraRig");
        pivot->transform()->setPosition({2, 20, -3});
        auto* cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject->SetActive(false);
        cameraObject->transform()->setParent(pivot->transform(), false);
        cameraObject->transform()->setLocalEulerAngles({40, 0, 0});
        camera = cameraObject->AddComponent<CultivateCamera>();
        camera->moveSpeed = 10.0f;
        camera->range = 5.0f;
        camera->cameraDepth = 20.0f;
        cameraObject->SetActive(true);
    }
    static void Joystick(glm::vec2 dir) { EventCenter::Instance()->EventTrigger<E_EventType::E_Joystick>(dir); }
    static void Height(float v) { EventCenter::Instance()->EventTrigger<E_EventType::E_CultivateCamerDepth>(v); }

    engine::GameObject* pivot = nullptr;
    CultivateCamera* camera = nullptr;
};

// A bought item is brought into the open part of the window: the pivot eases until the point shows
// at the asked place on screen, stays inside its square, and yields to the joystick at once.
TEST_F(CultivateCameraTest, ShowPointEasesThePivotUntilThePointShowsWhereAskedWithinTheBounds)
{
    camera->gameObject()->AddComponent<engine::Camera>();
    const glm::vec2 screen(1080.0f, 1920.0f);
    engine::Canvas::setScreenSize({1080, 1920});
    auto shownAt = [&](glm::vec3 p) {
        return glm::vec2(camera->gameObject()->GetComponent<engine::Camera>()->worldToScreenPoint(p, screen));
    };

    // A point a little to the side of and nearer than what shows there now, within the pivot's reach.
    engine::Ray ray = camera->gameObject()->GetComponent<engine::Camera>()->screenPointToRay({540.0f, 1440.0f}, screen);
    const glm::vec3 seen = ray.origin + ray.direction * ((0.5f - ray.origin.y) / ray.direction.y);
    const glm::vec3 item = seen + glm::vec3(1.5f, 0.0f, -2.0f);
    camera->ShowPoint(item, {0.5f, 0.75f}, 0.9f);
    EXPECT_TRUE(camera->IsShowingPoint());
    float lastDistance = glm::distance(shownAt(item), glm::vec2(540.0f, 1440.0f));
    for (int i = 0; i < 24; ++i) {
        frames(1);
        float distance = glm::distance(shownAt(item), glm::vec2(540.0f, 1440.0f));
        EXPECT_LE(distance, lastDistance + 1e-3f) << "frame " << i;
        lastDistance = distance;
    }
    EXPECT_FALSE(camera->IsShowingPoint());
    EXPECT_LT(lastDistance, 1.0f);
    EXPECT_EQ(pivot->transform()->position().y, 20.0f);

    // Too far for the square: the pivot stops at its edge, and stays there.
    camera->ShowPoint(seen + glm::vec3(40.0f, 0.0f, 0.0f), {0.5f, 0.75f}, 0.5f);
    seconds(1.0);
    EXPECT_NEAR(pivot->transform()->position().x, 2.0f + 5.0f, 1e-4f);
    frames(5);
    EXPECT_NEAR(pivot->transform()->position().x, 2.0f + 5.0f, 1e-4f);

    // The joystick takes over mid-way.
    camera->ShowPoint(item, {0.5f, 0.75f}, 1.0f);
    frames(3);
    Joystick({0, -1});
    frames(1);
    EXPECT_FALSE(camera->IsShowingPoint());
}

TEST_F(CultivateCameraTest, JoystickPansThePivotUntilTheEdgeOfItsSquareAndStopsOnRelease)
{
    Joystick({1, 0});
    seconds(0.25);
    EXPECT_NEAR(pivot->transform()->position().x, 2.0f + 2.5f, 1e-3f);
    seconds(2.0);
    EXPECT_NEAR(pivot->transform()->position().x, 2.0f + 5.0f, 1e-4f);
    EXPECT_EQ(pivot->transform()->position().y, 20.0f);

    Joystick({0, -1});
    seconds(5.0);
    EXPECT_NEAR(pivot->transform()->position().z, -3.0f - 5.0f, 1e-4f);
    Joystick({0, 0});
    glm::vec3 stopped = pivot->transform()->position();
    frames(10);
    EXPECT_EQ(pivot->transform()->position(), stopped);
}

TEST_F(CultivateCameraTest, HeightSetsSpeedAndPlacesTheCameraAlongItsView)
{
    struct Case {
        float value, speed;
    };
    // Below a quarter the panning keeps a quarter of full speed.
    for (Case c : {Case{1.0f, 10.0f}, Case{0.5f, 5.0f}, Case{0.1f, 2.5f}, Case{0.0f, 2.5f}}) {
        SCOPED_TRACE(c.value);
        Height(c.value);
        EXPECT_FLOAT_EQ(camera->moveSpeed, c.speed);
        EXPECT_FLOAT_EQ(camera->range, 5.0f);
        glm::vec3 expected = (1.0f - c.value) * 20.0f * camera->transform()->forward();
        EXPECT_NEAR(glm::distance(camera->transform()->localPosition(), expected), 0.0f, 1e-4f);
    }
}

// The fixture's camera looks 40 degrees down from 20 units up, so its view meets the ground 20 / tan 40
// units ahead of the pivot; a disc of radius 3 there stops the pivot 3 units out in every direction,
// inside the larger square, at any camera height.
TEST_F(CultivateCameraTest, TheViewsCentreStaysOverTheIsland)
{
    const float ahead = 20.0f / std::tan(glm::radians(40.0f));
    camera->islandCentre = {2.0f, -3.0f + ahead};
    camera->islandRadius = 3.0f;
    struct Case {
        glm::vec2 dir;
        float height;
    };
    for (Case c : {Case{{1, 0}, 1.0f}, Case{{0, -1}, 1.0f}, Case{{-0.6f, 0.8f}, 1.0f}, Case{{0.6f, -0.8f}, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.dir.x << "," << c.dir.y << " at height " << c.height);
        pivot->transform()->setPosition({2, 20, -3});
        Height(c.height);
        Joystick(c.dir);
        seconds(4.0);
        Joystick({0, 0});
        glm::vec3 moved = pivot->transform()->position() - glm::vec3(2, 20, -3);
        EXPECT_NEAR(moved.x, 3.0f * c.dir.x, 1e-3f);
        EXPECT_NEAR(moved.z, 3.0f * c.dir.y, 1e-3f);
        EXPECT_EQ(moved.y, 0.0f);
    }
}

TEST_F(CultivateCameraTest, StopsListeningWhenDestroyed)
{
    engine::Object::Destroy(camera->gameObject());
    frames(1);
    Joystick({1, 0});
    Height(0.5f);
    frames(5);
    EXPECT_EQ(pivot->transform()->position(), glm::vec3(2, 20, -3));
}

} // namespace
