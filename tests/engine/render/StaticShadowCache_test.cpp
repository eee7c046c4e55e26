// The shadow map keeps the static casters' depth while the projection, its size and the static
// scenery hold: the walk draws them first, has the backend keep their depth, and then only puts it
// back under the moving casters; anything that changes the static shadow draws it again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/null/RecordingNullRenderer.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

using Calls = std::vector<std::string>;

// A square of ground drawn as `triangles` triangles (the same two over and over).
MeshPtr ground(std::size_t triangles)
{
    // Four corners are enough for any count, since the triangles share them. Each round adds two
    // triangles as six indices, so 20000 gives 10000 rounds and 60000 indices. An odd count is
    // rounded down to the even one below it.
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vertex> v(4);
    v[0].position = {-10, 0, -10};
    v[1].position = {10, 0, -10};
    v[2].position = {10, 0, 10};
    v[3].position = {-10, 0, 10};
    std::vector<std::uint32_t> indices;
    for (std::size_t i = 0; i < triangles / 2; ++i)
        indices.insert(indices.end(), {0, 2, 1, 0, 3, 2});
    mesh->setGeometry(v, indices);
    return mesh;
}

// A camera, a sun, two static casters (a floor and a box) and one moving box, all drawn by a
// renderer that records the shadow pass as short words. Tests change one thing, call draw() and
// compare the words, so the order of calls within a frame is checked as well as their presence.
class StaticShadowCache : public testsupport::WorldFixture {
protected:
    StaticShadowCache()
    {
        auto* cam = GameObject::Create("Main Camera");
        cam->setTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        cam->transform()->setPosition({0, 8, -16});
        cam->transform()->setLocalEulerAngles({30, 0, 0});
        sun = GameObject::Create("Sun")->AddComponent<Light>();
        sun->transform()->setLocalEulerAngles({50, 30, 0});
        // The floor carries 20000 triangles so that the static casters are costly enough for their
        // depth to be kept. With a floor of 2 triangles under a mover it is not kept, as the last
        // test shows.
        floor = add("Ground", ground(20000), true);
        still = add("Still", Primitives::byName("box"), true);
        still->transform()->setPosition({-2, 0.5f, 0});
        mover = add("Mover", Primitives::byName("box"), false);
        mover->transform()->setPosition({2, 0.5f, 0});
    }

    MeshRenderer* add(const char* name, MeshPtr mesh, bool isStatic)
    {
        auto* go = GameObject::Create(name);
        go->AddComponent<MeshFilter>()->setMesh(std::move(mesh));
        auto* r = go->AddComponent<MeshRenderer>();
        r->isStatic = isStatic;
        return r;
    }

    // Draws a frame; the shadow pass's calls.
    Calls draw()
    {
        // render returns false for a frame equal to the last one, and then there would be no new
        // shadow pass to look at. So a test has to change something visible before each further
        // draw(), which is mostly what nudge(mover) is for.
        EXPECT_TRUE(renderer.render(size)) << "the frame changed";
        return renderer.shadowCalls();
    }
    // Steps on from the present position, so repeated calls keep giving new places and never
    // return to an earlier one.
    void nudge(MeshRenderer* r) { r->transform()->setPosition(r->transform()->position() + glm::vec3(0, 0, 0.1f)); }

    RecordingNullRenderer renderer;
    glm::ivec2 size{540, 960};
    Camera* camera = nullptr;
    Light* sun = nullptr;
    MeshRenderer* floor = nullptr;
    MeshRenderer* still = nullptr;
    MeshRenderer* mover = nullptr;
};

TEST_F(StaticShadowCache, IsKeptOnTheSecondPassAndRestoredUnderMovers)
{
    // Keeping the depth takes two frames. The first draws the static casters without storing them,
    // the second finds them unchanged, draws them once more and stores, and from the third on they
    // are restored. "store" has to come before "moving", or the mover's depth would be baked into
    // the kept copy.
    EXPECT_EQ(draw(), (Calls{"clear", "static", "moving"}));
    nudge(mover);
    EXPECT_EQ(draw(), (Calls{"clear", "static", "store", "moving"})) << "static casters first, kept before any mover";
    nudge(mover);
    EXPECT_EQ(draw(), (Calls{"restore", "moving"}));
    nudge(mover);
    EXPECT_EQ(draw(), (Calls{"restore", "moving"}));
    // The background changes the frame, so it is drawn, but it does not touch the shadow: the kept
    // depth must survive it. The mover stands still here, and yet it is drawn again after the
    // restore.
    camera->backgroundColor = {0, 0, 0, 1};
    camera->clearFlags = CameraClearFlags::SolidColor;
    EXPECT_EQ(draw(), (Calls{"restore", "moving"})) << "a change the shadow does not see";
}

TEST_F(StaticShadowCache, AnythingTheStaticShadowDependsOnDrawsItAgain)
{
    // The changes run in this order on one scene and are not undone. The box moves and gets its
    // new mesh before it is switched off, as a disabled caster could no longer show either change.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a static caster moves", [&] { nudge(still); }},
        {"a static caster's mesh changes",
         [&] { still->gameObject()->GetComponent<MeshFilter>()->setMesh(Primitives::byName("sphere")); }},
        {"a static caster is switched off", [&] { still->setEnabled(false); }},
        {"the sun turns",
         [&] {
             sun->transform()->setLocalEulerAngles({50, 36, 0});
         }},
        {"the shadow fit (the camera's view)",
         [&] {
             camera->transform()->setPosition({0, 8, -12});
         }},
        {"the map's size (the target's)",
         [&] {
             size = {1080, 1920};
         }},
    };
    for (const auto& [what, change] : changes) {
        // Two frames bring the cache to the point where the next one restores. In the first round
        // they draw and then store; in later rounds the frame that followed the last change has
        // already drawn, so they store and then restore.
        for (int i = 0; i < 2; ++i) {
            nudge(mover);
            draw();
        }
        nudge(mover);
        ASSERT_EQ(draw(), (Calls{"restore", "moving"})) << what << ": the static depth is kept before";
        change();
        // The mover is nudged along with the change so that the frame differs in any case. If the
        // change went unnoticed by the cache, the list would then read "restore", "moving" and the
        // comparison would show it.
        nudge(mover);
        EXPECT_EQ(draw(), (Calls{"clear", "static", "moving"})) << what;
    }
}

TEST_F(StaticShadowCache, AMapBackAtItsSizeHoldsNoKeptDepth)
{
    // The first two draws store the depth at 540 × 960, the third draws at 1080 × 1920, and the
    // last returns to the first size. Scenery, sun and size then match what was stored, and still
    // the static casters must be drawn afresh, for matching values do not prove that the copy
    // exists.
    draw();
    nudge(mover);
    draw();
    size = {1080, 1920};
    nudge(mover);
    draw();
    size = {540, 960};
    nudge(mover);
    EXPECT_EQ(draw(), (Calls{"clear", "static", "moving"})) << "the kept copy was resized away";
}

TEST_F(StaticShadowCache, WithoutMoversTheMapIsLeftAsItIs)
{
    // With no mover, the map itself ends up holding nothing but static depth. The second frame
    // still stores a copy, and the third needs no call at all, not even a restore.
    mover->setEnabled(false);
    EXPECT_EQ(draw(), (Calls{"clear", "static"}));
    camera->backgroundColor = {0, 0, 0, 1};
    camera->clearFlags = CameraClearFlags::SolidColor;
    EXPECT_EQ(draw(), (Calls{"clear", "static", "store"}));
    camera->backgroundColor = {1, 1, 1, 1};
    EXPECT_EQ(draw(), (Calls{})) << "the map holds the static depth alone";
    mover->setEnabled(true);
    // No restore comes before the mover here, because nothing has been drawn over the static depth
    // yet. One frame later the map holds the mover's old depth too, so the restore is needed to
    // wipe it.
    EXPECT_EQ(draw(), (Calls{"moving"})) << "a mover joins the static depth as it stands";
    nudge(mover);
    EXPECT_EQ(draw(), (Calls{"restore", "moving"})) << "and leaves no trace where it was";
}

TEST_F(StaticShadowCache, FewStaticTrianglesUnderMoversAreNotKept)
{
    // Four frames are enough to tell: with the large floor the second would have stored and the
    // third restored. Here the static part is a ground of 2 triangles and a box, and each frame
    // clears and draws it again.
    floor->gameObject()->GetComponent<MeshFilter>()->setMesh(ground(2));
    for (int i = 0; i < 4; ++i) {
        nudge(mover);
        EXPECT_EQ(draw(), (Calls{"clear", "static", "moving"})) << "frame " << i;
    }
}

} // namespace
