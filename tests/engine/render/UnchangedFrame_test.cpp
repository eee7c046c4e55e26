// A frame equal to the last one drawn is not drawn again; any change to what decides its pixels is.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/null/NullRenderer.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Counts the calls that reach the backend. The counters run on through the whole test and are not
// reset per frame, so a skipped frame shows up as a number that stays the same.
struct CountingRenderer : NullRenderer {
    int framesDrawn = 0;
    int overlaysDrawn = 0;

protected:
    void beginFrame(glm::ivec2) override { ++framesDrawn; }
    void drawOverlayMesh(const Mesh&, const Material&, const glm::mat4&) override { ++overlaysDrawn; }
};

class UnchangedFrame : public testsupport::WorldFixture {
protected:
    // Builds one of each thing that can decide a pixel: camera, sun, environment, a box and an
    // overlay mesh. The tests keep pointers to them and change them directly between frames.
    UnchangedFrame()
    {
        auto* cam = GameObject::Create("Main Camera");
        cam->setTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        cam->transform()->setPosition({0, 5, -20});
        sun = GameObject::Create("Sun")->AddComponent<Light>();
        sun->transform()->setLocalEulerAngles({50, 30, 0});
        environment = GameObject::Create("Environment")->AddComponent<Environment>();
        auto* go = GameObject::Create("Box");
        go->AddComponent<MeshFilter>()->setMesh(Primitives::byName("box"));
        box = go->AddComponent<MeshRenderer>();
        badge = std::make_shared<Mesh>();
        // Three default vertices are enough, as the backend here counts overlay draws and
        // rasterises nothing. What matters is that the mesh has geometry that can be replaced
        // later.
        badge->setGeometry({{}, {}, {}}, {0, 1, 2});
        badgeMaterial = std::make_shared<Material>();
        // The drawer captures `this` and reads the badge, its material and its matrix when it is
        // called. A test can therefore change those members, and the next frame sees the new
        // values without the drawer being registered again.
        camera->addOverlayDrawer(
            [this](const Camera&, DrawSink& sink) { sink.drawMesh(*badge, *badgeMaterial, badgeModel); });
    }

    // True if the frame was drawn, false if it equalled the last one and was skipped.
    bool draw() { return renderer.render(size); }

    CountingRenderer renderer;
    glm::ivec2 size{540, 960};
    Camera* camera = nullptr;
    Light* sun = nullptr;
    Environment* environment = nullptr;
    MeshRenderer* box = nullptr;
    MeshPtr badge;
    MaterialPtr badgeMaterial;
    glm::mat4 badgeModel{1.0f};
};

TEST_F(UnchangedFrame, IsNotDrawnAgainButStillCounted)
{
    ASSERT_TRUE(draw());
    // A copy, so that it still holds the first frame's numbers when stats() is read again after
    // the skipped frames.
    RenderStats first = renderer.stats();
    EXPECT_FALSE(draw());
    EXPECT_FALSE(draw());
    EXPECT_EQ(renderer.framesDrawn, 1);
    EXPECT_EQ(renderer.stats().drawCalls, first.drawCalls) << "stats describe the frame, drawn or not";
    renderer.invalidate();
    EXPECT_TRUE(draw()) << "invalidate draws the next frame whatever it holds";
    // One overlay for each frame really drawn: the first and the one after invalidate(). The two
    // skipped frames in between add none.
    EXPECT_EQ(renderer.overlaysDrawn, 2);
}

TEST_F(UnchangedFrame, AnyChangeToWhatDecidesThePixelsIsDrawn)
{
    auto texture = std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255});
    // Changes pile up on one scene, so their order matters. The box moves and changes its colour
    // and mesh before it is switched off, the sun is varied before it goes out, and the overlay
    // gets its texture before that texture's pixels change. In another order a change could be
    // invisible and rightly leave the frame undrawn.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a renderer moves",
         [&] {
             box->transform()->setPosition({1, 0, 0});
         }},
        {"a material's colour",
         [&] {
             box->setColor({1, 0, 0, 1});
         }},
        {"a mesh's geometry",
         [&] { box->gameObject()->GetComponent<MeshFilter>()->setMesh(Primitives::byName("sphere")); }},
        {"a renderer is switched off", [&] { box->setEnabled(false); }},
        {"the camera turns",
         [&] {
             camera->transform()->setLocalEulerAngles({10, 0, 0});
         }},
        {"the camera's background",
         [&] {
             camera->backgroundColor = {0, 0, 0, 1};
             camera->clearFlags = CameraClearFlags::SolidColor;
         }},
        {"the sun turns",
         [&] {
             sun->transform()->setLocalEulerAngles({50, 36, 0});
         }},
        {"the sun's intensity", [&] { sun->intensity = 0.5f; }},
        {"the sun's colour",
         [&] {
             sun->color = {1, 0, 0, 1};
         }},
        {"the sun's shadow strength", [&] { sun->shadowStrength = 0.2f; }},
        {"the sun goes out", [&] { sun->setEnabled(false); }},
        {"the environment's fog", [&] { environment->fogEnd = 60.0f; }},
        {"its sky",
         [&] {
             environment->skyTop = {0, 0, 1, 1};
         }},
        {"a global shader parameter",
         [&] { Material::setGlobalFloat("_Wind", Material::getGlobalFloat("_Wind") + 1.0f); }},
        {"the target size",
         [&] {
             size = {1080, 1920};
         }},
        {"an overlay's model matrix", [&] { badgeModel[3].x = 4.0f; }},
        {"an overlay's texture", [&] { badgeMaterial->texture = texture; }},
        {"that texture's pixels",
         [&] {
             texture->setPixels(1, 1, {0, 0, 0, 255});
         }},
        {"an overlay's geometry",
         [&] {
             badge->setGeometry({{}, {}, {}, {}}, {0, 1, 2, 0, 2, 3});
         }},
    };
    // Draws the starting scene first. Without it the first change would pass simply because no
    // earlier frame existed to compare with.
    draw();
    for (const auto& [what, change] : changes) {
        change();
        // The pair checks both directions: the change is noticed once, and then the frame settles.
        // The second draw would fail if some compared value differed from frame to frame by
        // itself.
        EXPECT_TRUE(draw()) << what;
        EXPECT_FALSE(draw()) << what << ", then nothing more";
    }
}

TEST_F(UnchangedFrame, TheWalkReadsOnlyItsInput)
{
    // Gathering and drawing are separate steps. Once gathered, the input must carry the sun and
    // the global parameters as values; if the walk looked either up in the scene, the second
    // render would see the changes made below and draw.
    FrameInput input = FrameInput::gather();
    ASSERT_TRUE(renderer.render(input, size));
    sun->intensity = 0.5f;
    Material::setGlobalFloat("_Wind", Material::getGlobalFloat("_Wind") + 1.0f);
    EXPECT_FALSE(renderer.render(input, size)) << "the scene changed, but not the input gathered before";
    // A parameter added by hand to the input alone is enough to make the frame differ, though the
    // scene knows nothing of it.
    input.lighting.globals.push_back({"_Tint", glm::vec4(1.0f)});
    EXPECT_TRUE(renderer.render(input, size));
    EXPECT_TRUE(draw()) << "the scene gathered again holds the new sun";
}

TEST_F(UnchangedFrame, ARenderSystemUnpausedDrawsAgain)
{
    // The size callback returns the same value each time and nothing in the scene moves, so the
    // second frame is skipped. That leaves the unpausing as the one reason for the last frame to
    // be drawn.
    RenderSystem system(renderer, [] { return glm::ivec2(540, 960); });
    frames(1);
    EXPECT_TRUE(system.drewLastFrame());
    frames(1);
    EXPECT_FALSE(system.drewLastFrame());
    system.setPaused(true);
    frames(1);
    system.setPaused(false);
    frames(1);
    EXPECT_TRUE(system.drewLastFrame()) << "a window back from minimised needs its picture again";
}

} // namespace
