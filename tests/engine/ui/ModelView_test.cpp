// A model view draws the objects below it inside its rectangle, at its place in the canvas order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/ui/ModelView.h"
#include "support/ui/UiFixture.h"

using namespace engine;

namespace {

// Remembers what the frame walk asked it to draw, in order.
struct ModelRecordingRenderer : NullRenderer {
    // Both lists describe the last frame drawn, because beginFrame empties them. A frame that is
    // skipped as unchanged would leave the old entries standing, which is why the tests check that
    // draw() returned true before they read them.
    std::vector<std::string> calls;
    std::vector<OverlayModel> models;

protected:
    void beginFrame(glm::ivec2) override { calls.clear(), models.clear(); }
    // Recorded so that it can be missed: the parts are ordinary MeshRenderers, and this entry
    // would appear if one of them were also drawn as part of the scene.
    void drawItem(const DrawItem&, const CameraView&) override { calls.push_back("scene item"); }
    void drawOverlayMesh(const Mesh&, const Material&, const glm::mat4&) override { calls.push_back("widget"); }
    void drawOverlayModel(const OverlayModel& model) override
    {
        calls.push_back("model");
        models.push_back(model);
    }
};

// A canvas with a backdrop, a model view and a label, and below the view a plain figure made of
// two boxes. The view stretches over its parent Frame, so its rectangle is Frame's unless a test
// changes its sizeDelta.
class ModelViewTest : public testsupport::UiFixture {
protected:
    ModelViewTest()
    {
        auto* cam = GameObject::Create("UI Camera");
        camera = cam->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        // A backdrop, the view (600 × 800 reference units, right of centre) and a label over it.
        root = canvas(R"([
            {"name": "Back", "transform": {"type": "RectTransform", "sizeDelta": [1000, 1000]},
             "components": [{"type": "Image"}]},
            {"name": "Frame", "transform": {"type": "RectTransform", "anchoredPosition": [100, 0], "sizeDelta": [600, 800]},
             "children": [{"name": "View", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                           "components": [{"type": "ModelView", "spinSpeed": 30, "startAngle": 0}]}]},
            {"name": "Front", "transform": {"type": "RectTransform", "sizeDelta": [200, 100]},
             "components": [{"type": "Image"}]}])");
        root->GetComponent<Canvas>()->setWorldCamera(camera);
        view = find("Frame/View")->GetComponent<ModelView>();
        figure = GameObject::Create("Figure");
        // Being below the view is what makes the figure its content; nothing else links the two.
        // `false` keeps the local transform as it is.
        figure->transform()->setParent(view->transform(), false);
        for (float x : {-0.3f, 0.3f})
            part(x);
    }

    // Each part uses the same box mesh and leaves its material alone, so the parts can be drawn
    // together as instances.
    MeshRenderer* part(float x)
    {
        auto* go = GameObject::Create("Part");
        go->transform()->setParent(figure->transform(), false);
        go->transform()->setLocalPosition({x, 1, 0});
        go->AddComponent<MeshFilter>()->setMesh(Primitives::byName("box"));
        return go->AddComponent<MeshRenderer>();
    }

    bool draw()
    {
        // One frame of the world runs before the render, so that the view has turned before the
        // picture is taken.
        frames(1);
        return renderer.render(Canvas::screenSize());
    }

    ModelRecordingRenderer renderer;
    Camera* camera = nullptr;
    GameObject* root = nullptr;
    ModelView* view = nullptr;
    GameObject* figure = nullptr;
};

} // namespace

// The canvas order is Back, View, Front, and the calls must follow it: a model drawn first would
// vanish behind the backdrop, and one drawn last would cover the label.
TEST_F(ModelViewTest, DrawsBetweenTheWidgetsBeforeAndAfterItAndNotInTheScene)
{
    ASSERT_TRUE(draw());
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"widget", "model", "widget"}));
    // Both boxes share a mesh and a material: one draw of two instances.
    ASSERT_EQ(renderer.models.size(), 1u);
    ASSERT_EQ(renderer.models[0].items.size(), 1u);
    EXPECT_EQ(renderer.models[0].items[0].instances.size(), 2u);
    // Two widgets and one model draw. The two boxes cost one call between them, but their
    // triangles count separately: 2 × 12 for the boxes and 2 × 2 for the quads, 28 in all.
    EXPECT_EQ(renderer.stats().drawCalls, 3);
    // Two boxes and two quads.
    EXPECT_EQ(renderer.stats().triangles, 2 * 12 + 2 * 2);
}

TEST_F(ModelViewTest, ItsPictureFollowsItsRectangleOnAnyWindowSize)
{
    struct Case {
        glm::ivec2 window;
        glm::ivec4 viewport;
    };
    // The reference 1080 × 1920 is matched by width: half the window is half the picture.
    const Case cases[] = {
        {{1080, 1920}, {340, 560, 600, 800}},
        {{540, 960}, {170, 280, 300, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.x) + " x " + std::to_string(c.window.y));
        Canvas::setScreenSize(c.window);
        ASSERT_TRUE(draw());
        ASSERT_EQ(renderer.models.size(), 1u);
        EXPECT_EQ(renderer.models[0].viewport, c.viewport);
        // With no mask above the view, the clip is the whole viewport.
        EXPECT_EQ(renderer.models[0].clip, c.viewport);
    }
}

TEST_F(ModelViewTest, AMaskAboveItClipsThePictureButNotItsFraming)
{
    // The mask shrinks Frame to a height of 400, centred on 960, so the clip starts at 960 - 200 =
    // 760.
    find("Frame")->AddComponent<RectMask>();
    dynamic_cast<RectTransform*>(find("Frame")->transform())->setSizeDelta({600, 400});
    // The view is taller than the mask: it keeps its own rectangle, and only the mask's part shows.
    auto* rt = dynamic_cast<RectTransform*>(view->transform());
    // The view's anchors span its parent, so its height is the parent's 400 plus this 400. That is
    // 800 again, and the viewport must come out as it did without a mask. Were the model framed by
    // the clip instead, it would be squeezed into the visible strip.
    rt->setSizeDelta({0, 400});
    ASSERT_TRUE(draw());
    ASSERT_EQ(renderer.models.size(), 1u);
    EXPECT_EQ(renderer.models[0].viewport, glm::ivec4(340, 560, 600, 800));
    EXPECT_EQ(renderer.models[0].clip, glm::ivec4(340, 760, 600, 400));
}

TEST_F(ModelViewTest, TurnsWithGameTimeAndRedrawsEveryFrameWithoutLayingTheCanvasOutAgain)
{
    ASSERT_TRUE(draw());
    Canvas* canvas = root->GetComponent<Canvas>();
    // Both values are read after the first draw, so the initial layout is not counted and the
    // angle is measured over exactly the five frames that follow.
    int layouts = canvas->layoutRuns();
    float before = view->angle();
    for (int frame = 0; frame < 5; ++frame) {
        // The figure's parts move as an animator would move them.
        figure->transform()->setLocalPosition({0, 0.01f * float(frame), 0});
        // In frame 0 the offset is still 0, so there it is the turning that has to make the
        // picture differ from the last one.
        EXPECT_TRUE(draw()) << "frame " << frame;
    }
    // spinSpeed is 30 degrees a second, so five frames must add 30 × 5 × deltaTime. The small
    // tolerance is for the float sum.
    EXPECT_NEAR(view->angle() - before, 30.0f * 5 * Time::deltaTime(), 1e-3f);
    EXPECT_EQ(canvas->layoutRuns(), layouts);
}

TEST_F(ModelViewTest, NothingIsDrawnForAnEmptyViewOrAHiddenPart)
{
    // A view with nothing active below it makes no model call at all, not one with an empty list.
    figure->SetActive(false);
    ASSERT_TRUE(draw());
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"widget", "widget"}));
    figure->SetActive(true);
    // Both children are called "Part", and find returns one of them. The other stays active, so
    // one instance is left in the draw.
    figure->transform()->find("Part")->gameObject()->SetActive(false);
    ASSERT_TRUE(draw());
    ASSERT_EQ(renderer.models.size(), 1u);
    EXPECT_EQ(renderer.models[0].items[0].instances.size(), 1u);
}
