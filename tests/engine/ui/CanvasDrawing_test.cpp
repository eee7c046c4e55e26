// What a canvas hands the renderer: opaque widgets drawn without blending, batches that did not
// change keep their meshes (so nothing is sent to the GPU again), and the rectangles it paints opaque,
// which the scene beneath skips.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/ui/UiFixture.h"

using namespace engine;

namespace {

// Plain values copied out of the mesh and material, so one frame's draws can be kept and compared
// with a later frame's.
struct OverlayDraw {
    std::uint64_t mesh;
    // Compared only for equality: the same mesh id with a different version means the batch kept
    // its mesh but got new geometry.
    std::uint64_t version;
    bool blended;
};

// Stands in for a real renderer by logging the overlay calls in the order they arrive, so an index
// into draws is a batch's place from bottom to top.
struct RecordingRenderer : NullRenderer {
    std::vector<OverlayDraw> draws;
    std::vector<glm::ivec4> masked;

protected:
    // Both lists restart with each frame. A frame that never reports covered pixels therefore
    // leaves masked empty instead of showing the previous frame's rectangles.
    void beginFrame(glm::ivec2) override { draws.clear(), masked.clear(); }
    void maskCovered(const std::vector<glm::ivec4>& pixels) override { masked = pixels; }
    void drawOverlayMesh(const Mesh& mesh, const Material& material, const glm::mat4&) override
    {
        draws.push_back({mesh.id(), mesh.version(), material.transparent});
    }
};

// Holds one canvas with three overlapping centred widgets, listed bottom to top. The camera starts
// on a solid colour with no scene objects, so tests that need something to mask switch clearFlags
// to Skybox first.
class CanvasDrawing : public testsupport::UiFixture {
protected:
    CanvasDrawing()
    {
        auto* cam = GameObject::Create("UI Camera");
        camera = cam->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        // An opaque panel, a half-transparent veil over part of it, and a solid bar on top.
        GameObject* root = canvas(R"([
            {"name": "Panel", "transform": {"type": "RectTransform", "sizeDelta": [800, 1000]},
             "components": [{"type": "Image", "color": [0.9, 0.8, 0.7, 1]}]},
            {"name": "Veil", "transform": {"type": "RectTransform", "sizeDelta": [400, 400]},
             "components": [{"type": "Image", "color": [0, 0, 0, 0.5]}]},
            {"name": "Bar", "transform": {"type": "RectTransform", "sizeDelta": [600, 50]},
             "components": [{"type": "Image", "color": [0.2, 0.6, 0.3, 1]}]}])");
        root->GetComponent<Canvas>()->setWorldCamera(cam->GetComponent<Camera>());
    }

    // Steps a frame before rendering, so a widget change made just before the call shows up in the
    // recording. The returned reference is to the renderer's own list, which the next call
    // overwrites; copy it to compare two frames.
    const std::vector<OverlayDraw>& draw()
    {
        frames(1);
        renderer.invalidate();
        renderer.render(Canvas::screenSize());
        return renderer.draws;
    }

    RecordingRenderer renderer;
    Camera* camera = nullptr;
};

} // namespace

TEST_F(CanvasDrawing, OpaqueWidgetsDrawUnblendedAndTranslucentOnesBlend)
{
    const std::vector<OverlayDraw>& draws = draw();
    ASSERT_EQ(draws.size(), 3u) << "a translucent widget between two opaque ones splits the batch";
    EXPECT_FALSE(draws[0].blended);
    EXPECT_TRUE(draws[1].blended);
    EXPECT_FALSE(draws[2].blended);

    // An alpha of 0.99 is barely below opaque, yet it must already move the panel's batch to
    // blending.
    find("Panel")->GetComponent<Image>()->setColor({0.9f, 0.8f, 0.7f, 0.99f});
    EXPECT_TRUE(draw()[0].blended) << "any transparency blends";
}

TEST_F(CanvasDrawing, OnlyTheBatchThatChangedGetsNewGeometry)
{
    // A copy, not a reference: the second draw() refills the same vector, and the comparison would
    // otherwise be of a frame with itself.
    std::vector<OverlayDraw> before = draw();
    find("Veil")->GetComponent<Image>()->setColor({0, 0, 0, 0.6f});
    const std::vector<OverlayDraw>& after = draw();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].mesh, before[i].mesh);
        // Checks both directions at once: the veil's batch, index 1, must have a new version, and
        // batches 0 and 2 must not.
        EXPECT_EQ(after[i].version != before[i].version, i == 1) << "batch " << i;
    }
}

TEST_F(CanvasDrawing, TheSceneSkipsThePixelsOpaqueWidgetsCoverAndOnlyThose)
{
    camera->clearFlags = CameraClearFlags::Skybox; // a sky to draw beneath the panel
    // The 800 x 1000 panel starts at (1080 - 800) / 2 = 140 and (1920 - 1000) / 2 = 460; one pixel
    // in gives 141, 461, 798, 998. The 600 x 50 bar starts at 240, 935 and becomes 241, 936, 598,
    // 48.
    draw();
    // 1080 x 1920 at scale 1, centred; a pixel in from each edge, where edges blend.
    EXPECT_EQ(renderer.masked, (std::vector<glm::ivec4>{{141, 461, 798, 998}, {241, 936, 598, 48}}))
        << "the panel and the bar, not the translucent veil";

    // The image's colour keeps its alpha of 1; the tint alone is enough to take the panel out of
    // the mask.
    find("Panel")->GetComponent<Image>()->setTint({1, 1, 1, 0.5f});
    draw();
    EXPECT_EQ(renderer.masked, (std::vector<glm::ivec4>{{241, 936, 598, 48}})) << "a fading panel covers nothing";

    camera->clearFlags = CameraClearFlags::SolidColor;
    draw();
    EXPECT_TRUE(renderer.masked.empty()) << "no scene and no sky: nothing to mask";
}

TEST_F(CanvasDrawing, ARoundedPanelCoversTheInsideOfItsBorders)
{
    // 32 x 32 sprite whose 8-pixel border holds transparent corners; the centre is solid.
    std::vector<std::uint8_t> rgba(32 * 32 * 4, 255);
    // Clears the alpha byte of a 3 x 3 block in each corner (0 to 2 and 29 to 31), well within the
    // 8-pixel border.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if ((x < 3 || x > 28) && (y < 3 || y > 28))
                rgba[std::size_t((y * 32 + x) * 4 + 3)] = 0;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "Rounded";
    sprite->texture = std::make_shared<Texture>(32, 32, rgba);
    sprite->rect = {0, 0, 32, 32};
    sprite->border = {8, 8, 8, 8};
    Sprites::add(sprite);
    auto* image = find("Panel")->GetComponent<Image>();
    image->setSprite(Sprites::find("Rounded"));
    image->setType(ImageType::Sliced);
    camera->clearFlags = CameraClearFlags::Skybox;
    draw();
    // Stops here if nothing was masked, since the next line reads the first element.
    ASSERT_FALSE(renderer.masked.empty());
    EXPECT_EQ(renderer.masked[0], (glm::ivec4{149, 469, 782, 982})) << "inside the borders, a pixel in";

    // Without slicing, the transparent corners are no longer confined to a border that can be left
    // out, so the whole panel drops from the mask and only the bar remains.
    image->setType(ImageType::Simple);
    draw();
    EXPECT_EQ(renderer.masked, (std::vector<glm::ivec4>{{241, 936, 598, 48}}))
        << "drawn whole, its corners show through";
}

TEST_F(CanvasDrawing, NoShadowIsDrawnWhenPanelsHideEveryReceiver)
{
    camera->clearFlags = CameraClearFlags::Skybox;
    camera->gameObject()->setTag("MainCamera");
    GameObject::Create("Sun")->AddComponent<Light>()->transform()->setLocalEulerAngles({50, 30, 0});
    auto* box = GameObject::Create("Box");
    box->transform()->setPosition({0, 2.8f, 6}); // above the panel
    box->AddComponent<MeshFilter>()->setMesh(Primitives::byName("box"));
    box->AddComponent<MeshRenderer>();
    draw();
    EXPECT_GT(renderer.stats().shadowDrawCalls, 0) << "the box shows beside the panel";

    // At the centre the box is behind the 800 x 1000 panel, so no visible surface is left to
    // receive a shadow.
    box->transform()->setPosition({0, 0, 6});
    draw();
    EXPECT_EQ(renderer.stats().shadowDrawCalls, 0) << "the box lies under the panel";

    // Back where the box did get a shadow above, so a count of zero can now come only from the
    // larger panel.
    box->transform()->setPosition({0, 2.8f, 6});

    // The cast is unchecked and relies on Panel being declared with a RectTransform. At 1200 x
    // 2000 the panel reaches 60 pixels past the 1080 x 1920 window at left and right, and 40 at
    // top and bottom.
    static_cast<RectTransform*>(find("Panel")->transform())->setSizeDelta({1200, 2000});
    draw();
    EXPECT_EQ(renderer.stats().shadowDrawCalls, 0) << "the panel covers the whole window";
}
