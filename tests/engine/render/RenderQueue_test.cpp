/*
 * Checks how the render queue groups renderers into draws, by building small scenes, rendering
 * them without a graphics device and reading the counts back. Each test adds renderers through the
 * fixture, draws a frame, then looks at the renderer's statistics and at the queue it keeps
 * between frames. Rebuild counts add up over frames, so a test that changes the scene step by step
 * expects the earlier total plus one. The expected draw counts include the shadow pass and the
 * sky, which the fixture's sun and camera bring into each scene.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/null/NullRenderer.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class Batching : public testsupport::WorldFixture {
protected:
    Batching()
    {
        auto* cam = GameObject::Create("Main Camera");
        cam->setTag("MainCamera");
        cam->AddComponent<Camera>();
        cam->transform()->setPosition({0, 5, -20});
        GameObject::Create("Sun")->AddComponent<Light>()->transform()->setLocalEulerAngles({50, 30, 0});
    }

    // Builds object, mesh and renderer in one go. Renderers given equal colours are expected to
    // end up in one batch, so the colour argument stands for the material in these tests.
    MeshRenderer* add(const char* mesh, glm::vec4 colour, glm::vec3 position, bool isStatic)
    {
        auto* go = GameObject::Create(mesh);
        go->transform()->setPosition(position);
        go->AddComponent<MeshFilter>()->setMesh(Primitives::byName(mesh));
        auto* r = go->AddComponent<MeshRenderer>();
        r->setColor(colour);
        r->isStatic = isStatic;
        return r;
    }

    const RenderStats& draw()
    {
        m_renderer.render({540, 960});
        return m_renderer.stats();
    }

    NullRenderer m_renderer;
};

const glm::vec4 kPalette[] = {{1, 0.8f, 0.8f, 1}, {0.8f, 1, 0.8f, 1}, {0.8f, 0.8f, 1, 1}};
const char* const kShapes[] = {"box", "sphere", "cone", "cylinder"};

TEST_F(Batching, AThousandStaticMeshesWithThreeMaterialsTakeOneBatchPerMaterial)
{
    // Shapes repeat every 4 and colours every 3, so each colour gets all four shapes and a batch
    // has to merge different meshes. The positions form 25 rows of 40, i / 40 being an integer
    // division.
    for (int i = 0; i < 1000; ++i)
        add(kShapes[i % 4], kPalette[i % 3], {float(i % 40), 0, float(i / 40)}, true);
    const RenderStats& stats = draw();
    // Per material: one shadow draw and one scene draw; plus the sky.
    EXPECT_EQ(stats.shadowDrawCalls, 3);
    EXPECT_EQ(stats.drawCalls, 7);
    EXPECT_EQ(m_renderer.queue().staticRebuilds(), 3);

    draw();
    EXPECT_EQ(m_renderer.queue().staticRebuilds(), 3) << "an unchanged batch is reused";
}

TEST_F(Batching, AStaticBatchIsRebuiltWhenAMemberMovesLeavesOrChangesMesh)
{
    MeshRenderer* a = add("box", kPalette[0], {0, 0, 0}, true);
    MeshRenderer* b = add("box", kPalette[0], {2, 0, 0}, true);
    add("box", kPalette[1], {4, 0, 0}, true);
    draw();
    ASSERT_EQ(m_renderer.queue().staticRebuilds(), 2);

    // Batches are kept per material: moving `a` costs one rebuild (2 to 3), and the batch with the
    // second colour is reused.
    a->transform()->setPosition({0, 1, 0});
    draw();
    EXPECT_EQ(m_renderer.queue().staticRebuilds(), 3) << "only the moved member's batch";
    // The box reaches 0.5 above its centre, so raising it to y = 1 puts the top at 1.5. This shows
    // that the caster bounds are renewed along with the batch.
    EXPECT_NEAR(m_renderer.queue().casterBounds().max.y, 1.5f, 1e-4f);

    b->gameObject()->SetActive(false);
    draw();
    EXPECT_EQ(m_renderer.queue().staticRebuilds(), 4);

    // Neither transform nor material changes here, so the batch has to notice the different mesh
    // by itself.
    a->gameObject()->GetComponent<MeshFilter>()->setMesh(Primitives::byName("sphere"));
    draw();
    EXPECT_EQ(m_renderer.queue().staticRebuilds(), 5);
}

TEST_F(Batching, MovingRenderersAreInstancedPerMeshAndMaterial)
{
    // 50 boxes and 50 spheres share one material. The extra box below has another colour and
    // cannot join the 50 boxes, which makes three groups and 101 instances.
    for (int i = 0; i < 100; ++i)
        add(i % 2 ? "box" : "sphere", kPalette[0], {float(i), 0, 0}, false);
    add("box", kPalette[1], {0, 0, 5}, false);
    draw();
    const auto& opaque = m_renderer.queue().opaque();
    ASSERT_EQ(opaque.size(), 3u);
    std::size_t instances = 0;
    for (const DrawItem& item : opaque)
        instances += item.instances.size();
    EXPECT_EQ(instances, 101u);
    EXPECT_EQ(opaque[0].instances.size(), 50u);
}

TEST_F(Batching, TransparentRenderersDrawAloneAndCastNoShadow)
{
    // Static, yet expected to stay out of the static batches: both quads appear in the transparent
    // list as items of their own.
    MeshRenderer* glass = add("quad", {1, 1, 1, 0.5f}, {0, 0, 0}, true);
    glass->setTransparent(true);
    MeshRenderer* mist = add("quad", {1, 1, 1, 0.5f}, {0, 0, 3}, false);
    mist->setTransparent(true);
    add("box", kPalette[0], {0, 0, 0}, false);
    const RenderStats& stats = draw();
    EXPECT_EQ(m_renderer.queue().transparent().size(), 2u);
    EXPECT_EQ(stats.shadowDrawCalls, 1);
    EXPECT_EQ(stats.drawCalls, 1 + 1 + 1 + 2); // shadow, sky, box, two transparent quads
}

TEST_F(Batching, CamerasDrawOnlyTheLayersInTheirMask)
{
    MeshRenderer* ui = add("quad", kPalette[0], {0, 0, 0}, false);
    // Layer 5 is bit 1 << 5 = 32. The main camera takes every other bit and the overlay camera
    // this one, so the quad is drawn in one pass and the box in the other.
    ui->gameObject()->setLayer(5);
    // Keeps the shadow count at one draw, the box's.
    ui->castShadows = false;
    add("box", kPalette[1], {0, 0, 0}, false);
    Camera::main()->cullingMask = ~(1 << 5);
    auto* overlay = GameObject::Create("UICamera")->AddComponent<Camera>();
    overlay->renderType = CameraRenderType::Overlay;
    overlay->cullingMask = 1 << 5;
    Camera::main()->cameraStack().push_back(overlay);
    int drawn = 0;
    // Captures locals by reference, so the camera must not be rendered after this test's scope
    // ends.
    overlay->addOverlayDrawer([&](const Camera& camera, DrawSink& sink) {
        EXPECT_EQ(&camera, overlay);
        sink.drawMesh(*Primitives::byName("quad"), *ui->sharedMaterial(), glm::mat4(1.0f));
        ++drawn;
    });
    const RenderStats& stats = draw();
    EXPECT_EQ(stats.cameraPasses, 2);
    // Shadow of the box; the sky; the box in the main pass; the quad and the overlay batch in the UI pass.
    EXPECT_EQ(stats.drawCalls, 5);
    EXPECT_EQ(drawn, 1);
}

} // namespace
