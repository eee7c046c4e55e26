// A frame redraws only what changed: the rectangles of overlay draws that changed, the world outside
// opaque panels when it changed, and everything when the layout changed or the picture was lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/null/NullRenderer.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Notes the rectangles and shadow passes of a frame instead of drawing. Both are cleared in
// beginFrame, so a test reads the values of the last frame begun.
struct RegionRecorder : NullRenderer {
    using NullRenderer::NullRenderer;

    std::vector<glm::ivec4> regions;
    int shadowPasses = 0;

    bool covers(glm::ivec2 p) const
    {
        // Rectangles are x, y, width and height, with the far edges left out: x 40 with width 460
        // covers 40 to 499.
        return std::any_of(regions.begin(), regions.end(), [p](const glm::ivec4& r) {
            return p.x >= r.x && p.x < r.x + r.z && p.y >= r.y && p.y < r.y + r.w;
        });
    }

protected:
    void beginFrame(glm::ivec2) override
    {
        regions.clear();
        shadowPasses = 0;
    }
    void beginRegion(const glm::ivec4& pixels) override { regions.push_back(pixels); }
    void beginShadowPass(const ShadowView&, bool) override { ++shadowPasses; }
};

// A quad from `lo` to `hi` in window pixels.
MeshPtr quad(glm::vec2 lo, glm::vec2 hi)
{
    // Two triangles share the diagonal from `lo` to `hi`. The tests also borrow the vertices of
    // such a quad to move an existing mesh.
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vertex> v(4);
    v[0].position = {lo.x, lo.y, 0};
    v[1].position = {hi.x, lo.y, 0};
    v[2].position = {hi.x, hi.y, 0};
    v[3].position = {lo.x, hi.y, 0};
    mesh->setGeometry(v, {0, 1, 2, 0, 2, 3});
    return mesh;
}

// The world behind an opaque panel with a label on it, drawn as the widget toolkit draws: meshes in
// window pixels placed by the panels' camera.
class PartialRedraw : public testsupport::WorldFixture {
protected:
    PartialRedraw()
    {
        auto* cam = GameObject::Create("Main Camera");
        cam->setTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        cam->transform()->setPosition({0, 6, -12});
        cam->transform()->setLocalEulerAngles({25, 0, 0});
        sun = GameObject::Create("Sun")->AddComponent<Light>();
        sun->shadowStrength = 0.8f;
        sun->transform()->setLocalEulerAngles({50, 30, 0});
        auto* ground = GameObject::Create("Ground");
        ground->transform()->setLocalScale({4, 1, 4});
        ground->AddComponent<MeshFilter>()->setMesh(Primitives::byName("plane"));
        ground->AddComponent<MeshRenderer>();
        auto* go = GameObject::Create("Box");
        go->AddComponent<MeshFilter>()->setMesh(Primitives::byName("box"));
        box = go->AddComponent<MeshRenderer>();
        material = std::make_shared<Material>();
        // The panels' own camera, stacked on the main one and seeing no scenery, as the game's.
        auto* ui = GameObject::Create("UI Camera")->AddComponent<Camera>();
        ui->renderType = CameraRenderType::Overlay;
        // With no layer selected, this camera's picture comes from the overlay drawer below.
        ui->cullingMask = 0;
        camera->cameraStack().emplace_back(ui);
        // The drawer reads the fixture's members each time it runs, so a test changes the next
        // frame just by changing `panel`, `label`, `extra` or `size`.
        ui->addOverlayDrawer([this](const Camera& cam, DrawSink& sink) {
            glm::mat4 toClip = cam.projectionMatrix(float(size.x) / float(size.y)) * cam.viewMatrix();
            // The camera's own transform is applied after `model`, so its inverse is put in to
            // cancel it. What remains is the ortho matrix, which takes window pixels straight to
            // clip space: at a width of 540, x 270 lands at 0.
            glm::mat4 model = glm::inverse(toClip) * glm::ortho(0.0f, float(size.x), 0.0f, float(size.y), -1.0f, 1.0f);
            sink.drawMesh(*panelMesh, *material, model);
            sink.drawMesh(*label, *material, model);
            if (extra)
                sink.drawMesh(*extra, *material, model);
            // Declares the rectangle opaque, which lets the world behind it be left out. It
            // matches panelMesh: 40 + 460 = 500 and 200 + 600 = 800.
            sink.coverOpaque(panel);
        });
        // Each test starts with one frame already drawn, and its first own draw is judged by what
        // changed since then.
        draw();
    }

    // `drew` turns false when the renderer finds nothing to redraw and skips the frame.
    void draw() { drew = renderer.render(size); }
    const RenderStats& stats() const { return renderer.stats(); }
    // True only for a single rectangle of the target's full size; several that cover it between
    // them do not count.
    bool drewWhole() const { return renderer.regions == std::vector<glm::ivec4>{{0, 0, size.x, size.y}}; }

    // Declared ahead of the renderer, which holds on to its address, so it is built first and
    // destroyed last.
    FrameMeasuring measuring;
    RegionRecorder renderer{PictureStore::OwnTarget, &measuring};
    glm::ivec2 size{540, 960};
    Camera* camera = nullptr;
    Light* sun = nullptr;
    MeshRenderer* box = nullptr;
    MaterialPtr material;
    glm::ivec4 panel{40, 200, 460, 600};
    MeshPtr panelMesh = quad({40, 200}, {500, 800});
    MeshPtr label = quad({200, 500}, {300, 540});
    MeshPtr extra;
    bool drew = false;
};

TEST_F(PartialRedraw, AChangedLabelRedrawsItsOldAndNewPlaceOnly)
{
    ASSERT_TRUE(drewWhole()) << "the first frame is drawn whole";
    // The geometry is replaced inside the same mesh, so the list of draws and the panel stay as
    // they were. Adding or removing a draw would count as a new layout and redraw everything.
    label->setGeometry(quad({210, 500}, {310, 540})->vertices(), {0, 1, 2, 0, 2, 3});
    draw();
    ASSERT_TRUE(drew);
    // The label moves from x 200-300 to 210-310, so 202 lies only in the old place and 308 only in
    // the new one.
    EXPECT_TRUE(renderer.covers({202, 520})) << "where the label was";
    EXPECT_TRUE(renderer.covers({308, 520})) << "where it is now";
    EXPECT_FALSE(renderer.covers({100, 300})) << "the rest of the panel is kept";
    EXPECT_FALSE(renderer.covers({10, 10})) << "the unchanged world is kept";
    EXPECT_EQ(renderer.shadowPasses, 0) << "the world did not change: its shadow map still holds";
    // Old and new place together measure 110 by 40, or 4400 pixels; the limit of 12000 leaves room
    // for margins.
    EXPECT_LT(stats().redrawnPixels, 200 * 60);
    EXPECT_LT(stats().issuedDrawCalls, stats().drawCalls);
    // What a window that keeps its picture is shown of the frame: both places, little else.
    glm::ivec4 shown = renderer.redrawnBounds();
    EXPECT_TRUE(shown.x <= 202 && shown.x + shown.z > 308 && shown.y <= 520 && shown.y + shown.w > 520);
    EXPECT_LT(std::int64_t(shown.z) * shown.w, 200 * 60);
    draw();
    EXPECT_FALSE(drew) << "then nothing more";
}

TEST_F(PartialRedraw, AChangedWorldRedrawsAllButThePanelsInside)
{
    // The changes add up, since the rows run in order on one scene and each is compared with the
    // frame before it. The last row sets a flag that stays on, so a row placed after it would
    // redraw the world even without a change of its own.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"the box moves",
         [&] {
             box->transform()->setPosition({1, 0, 0});
         }},
        {"the sun turns",
         [&] {
             sun->transform()->setLocalEulerAngles({50, 36, 0});
         }},
        {"the camera turns",
         [&] {
             camera->transform()->setLocalEulerAngles({26, 0, 0});
         }},
        {"measured as if it always moved", [&] { measuring.worldAlwaysMoves = true; }},
    };
    for (const auto& [what, change] : changes) {
        change();
        draw();
        ASSERT_TRUE(drew) << what;
        EXPECT_FALSE(drewWhole()) << what;
        // Two opposite corners of the window, then a point to the left, right, bottom and top of
        // the panel, which spans x 40-499 and y 200-799.
        for (glm::ivec2 outside : {glm::ivec2(0, 0), glm::ivec2(539, 959), glm::ivec2(20, 500), glm::ivec2(520, 500),
                                   glm::ivec2(270, 100), glm::ivec2(270, 900)})
            EXPECT_TRUE(renderer.covers(outside)) << what << ": the world shows at " << outside.x << "," << outside.y;
        EXPECT_FALSE(renderer.covers({270, 400})) << what << ": the panel's inside is kept";
        // 518400 - 276000 = 242400 pixels. The count is exact, so the strips around the panel may
        // neither overlap nor reach into it.
        EXPECT_EQ(stats().redrawnPixels, 540 * 960 - 460 * 600) << what;
    }
}

TEST_F(PartialRedraw, ANewLayoutOrALostPictureRedrawsEverything)
{
    // These changes add up too: the target stays 720 wide for the rows after it, which is why the
    // checks use the current `size`. The first row moves only the opaque rectangle, not the mesh,
    // and that alone counts as a new layout.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"the panel moves", [&] { panel.x += 10; }},
        {"a draw is added",
         [&] {
             extra = quad({0, 0}, {10, 10});
         }},
        {"a draw is taken away", [&] { extra.reset(); }},
        {"the target's size",
         [&] {
             size = {720, 960};
         }},
        {"the camera's viewport",
         [&] {
             camera->rect = {0.0f, 0.0f, 0.5f, 1.0f};
         }},
        {"the picture is lost", [&] { renderer.invalidate(); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        draw();
        ASSERT_TRUE(drew) << what;
        EXPECT_TRUE(drewWhole()) << what;
        EXPECT_EQ(stats().redrawnPixels, std::int64_t(size.x) * size.y) << what;
        // The shadow map is drawn again with the rest, even in rows that leave the world as it
        // was.
        EXPECT_EQ(renderer.shadowPasses, 1) << what;
    }
}

// Every store keeps what its row of the table promises; the fixture's own renderer keeps an own target.
TEST_F(PartialRedraw, EachPictureStoreSkipsAndRedrawsAsItPromises)
{
    for (const PicturePromise& promise : kPicturePromises) {
        // A fresh renderer has no picture yet, so its first frame must be drawn whatever it
        // promises. It renders the same scene as the fixture's own renderer.
        RegionRecorder store{promise.store};
        auto drawWith = [&] { return store.render(size); };
        const std::vector<glm::ivec4> whole{{0, 0, size.x, size.y}};
        ASSERT_TRUE(drawWith()) << promise.name;
        // render returns whether it drew, so a store that promises to skip an unchanged frame must
        // return false here.
        EXPECT_EQ(drawWith(), !promise.skipsUnchangedFrame) << promise.name << ": an unchanged frame";
        if (!promise.skipsUnchangedFrame) {
            EXPECT_EQ(store.regions, whole) << promise.name << ": drawn again whole";
        }
        label->setGeometry(quad({210, 500}, {310, 540})->vertices(), {0, 1, 2, 0, 2, 3});
        ASSERT_TRUE(drawWith()) << promise.name;
        // Both sides are truth values: the frame is whole exactly when the store does not promise
        // to redraw only the damage.
        EXPECT_EQ(store.regions == whole, !promise.redrawsDamageOnly) << promise.name << ": a changed label";
        EXPECT_EQ(store.pictureStore(), promise.store);
        // Puts the label back for the next row; without this, moving it to 210 again would change
        // nothing.
        label->setGeometry(quad({200, 500}, {300, 540})->vertices(), {0, 1, 2, 0, 2, 3});
    }
}

} // namespace
