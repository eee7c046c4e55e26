/*
 * Checks which cameras draw and in what order, which one counts as the main camera, and how points
 * map between world and screen. Cameras are built in the fixture's world, and the draw order is
 * turned into short strings so that a whole frame's passes compare at once. The projection tests
 * pass the screen size in themselves, so they need no window.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class CameraTest : public testsupport::WorldFixture {
protected:
    Camera* camera(const char* name, CameraRenderType type = CameraRenderType::Base, float depth = 0.0f)
    {
        auto* c = GameObject::Create(name)->AddComponent<Camera>();
        c->renderType = type;
        c->depth = depth;
        return c;
    }
    // Writes each pass as "<camera><<base>", so a base camera's own pass reads "early<early" and
    // an overlay in its stack "ui<early".
    static std::vector<std::string> names(const std::vector<Camera::Pass>& passes)
    {
        std::vector<std::string> out;
        for (const auto& p : passes)
            out.push_back(p.camera->gameObject()->name() + "<" + p.base->gameObject()->name());
        return out;
    }
};

// The later camera is created first, so creation order cannot give the right answer. The hud sits
// in both stacks and is drawn once for each.
TEST_F(CameraTest, BaseCamerasDrawByDepthEachFollowedByItsStack)
{
    Camera* late = camera("late", CameraRenderType::Base, 5);
    Camera* early = camera("early", CameraRenderType::Base, -1);
    Camera* ui = camera("ui", CameraRenderType::Overlay);
    Camera* hud = camera("hud", CameraRenderType::Overlay);
    early->cameraStack() = {ui, hud};
    late->cameraStack() = {hud};
    EXPECT_EQ(names(Camera::drawOrder()),
              (std::vector<std::string>{"early<early", "ui<early", "hud<early", "late<late", "hud<late"}));
}

TEST_F(CameraTest, OverlaysOutsideAStackDisabledOrDestroyedAreNotDrawn)
{
    Camera* base = camera("base");
    Camera* stray = camera("stray", CameraRenderType::Overlay);
    Camera* off = camera("off", CameraRenderType::Overlay);
    Camera* gone = camera("gone", CameraRenderType::Overlay);
    Camera* otherBase = camera("other");
    // The stack keeps these entries after one is switched off and another destroyed, so
    // drawOrder() has to skip them itself.
    base->cameraStack() = {off, gone, otherBase};
    off->gameObject()->SetActive(false);
    Object::Destroy(gone->gameObject());
    // Destruction is deferred, so a frame must pass before the camera is gone.
    frames(1);
    (void)stray;
    // The base camera in the stack draws once, on its own; the others not at all.
    EXPECT_EQ(names(Camera::drawOrder()), (std::vector<std::string>{"base<base", "other<other"}));
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera)
{
    Camera* plain = camera("plain");
    Camera* first = camera("first");
    Camera* second = camera("second");
    first->gameObject()->setTag("MainCamera");
    second->gameObject()->setTag("MainCamera");
    (void)plain;
    EXPECT_EQ(Camera::main(), first);
    first->setEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->SetActive(false);
    // With no usable tagged camera the answer is null; the untagged but enabled one is not used
    // instead.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ProjectsPointsOntoTheScreenAndBack)
{
    Camera* c = camera("eye");
    c->transform()->setPosition({0, 0, -10});
    const glm::vec2 screen(540, 960);

    // The camera stands at z -10 looking along +Z, so the origin falls on the middle of the
    // screen, and the z returned is its distance ahead, 10.
    glm::vec3 ahead = c->worldToScreenPoint({0, 0, 0}, screen);
    EXPECT_NEAR(ahead.x, 270.0f, 0.01f);
    EXPECT_NEAR(ahead.y, 480.0f, 0.01f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
    // +X is to the right and +Y up on the screen for a camera looking down +Z.
    EXPECT_GT(c->worldToScreenPoint({1, 0, 0}, screen).x, 270.0f);
    EXPECT_GT(c->worldToScreenPoint({0, 1, 0}, screen).y, 480.0f);

    Ray ray = c->screenPointToRay({270, 480}, screen);
    EXPECT_NEAR(glm::distance(ray.direction, glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
    glm::vec3 corner = c->worldToScreenPoint({2, -3, 5}, screen);
    Ray back = c->screenPointToRay(glm::vec2(corner), screen);
    // The point at z 5 lies 15 ahead of the camera. The ray may start some way in front of the
    // camera, so that part is taken off, and dividing by direction.z turns the remaining depth
    // into a length along the slanted ray. An origin at z -9 would leave 14 to go.
    glm::vec3 hit = back.origin + back.direction * (15.0f - (back.origin.z + 10.0f)) / back.direction.z;
    EXPECT_NEAR(glm::distance(hit, glm::vec3(2, -3, 5)), 0.0f, 1e-3f);
}

// A size of 4 shows 4 units above and 4 below the centre, so y 4 lands on the top edge at 800 and
// y -4 on 0.
TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeightAndViewportsScale)
{
    Camera* c = camera("ortho");
    c->orthographic = true;
    c->orthographicSize = 4;
    c->transform()->setPosition({0, 0, -10});
    const glm::vec2 screen(400, 800);
    EXPECT_NEAR(c->worldToScreenPoint({0, 4, 0}, screen).y, 800.0f, 0.01f);
    EXPECT_NEAR(c->worldToScreenPoint({0, -4, 0}, screen).y, 0.0f, 0.01f);

    // Fractions of the screen as x, y, width and height: on 400x800 they give a corner at (200, 0)
    // and a size of 200x400.
    c->rect = {0.5f, 0.0f, 0.5f, 0.5f};
    EXPECT_EQ(c->pixelRect(screen), glm::ivec4(200, 0, 200, 400));
    // The middle of the viewport, 200 + 200 / 2, still in whole-screen pixels.
    EXPECT_NEAR(c->worldToScreenPoint({0, 0, 0}, screen).x, 300.0f, 0.01f);
}

} // namespace
