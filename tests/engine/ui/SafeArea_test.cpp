/*
 * Resizes the window through phone, tablet and landscape shapes and checks that the interface
 * stays in a centred area while a fillWindow graphic covers the bars as well. The scaler's two
 * aspect limits decide the safe area, and the scale and every stretched rectangle follow from it.
 * Layout rectangles and drawn geometry are measured separately, since for the dimmer they differ.
 * Tests that read rectangles call layout() after each new window size.
 */
#include <gtest/gtest.h>

#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "support/ui/UiFixture.h"

using namespace engine;

namespace {

// A canvas limited to a phone's shapes (9:21 to 9:16) holding a full-window dimmer with a button in
// its top-right corner, and a plain image beside it.
class SafeAreaTest : public testsupport::UiFixture {
protected:
    void SetUp() override
    {
        // The canvas is written out in full here because the scaler needs its aspect limits. Plain
        // is stretched over the same area as the dimmer and comes after it, so with raycastTarget
        // left on it would take the presses meant for the button.
        build(R"({"name": "Canvas", "transform": {"type": "RectTransform"},
            "components": [{"type": "Canvas"}, {"type": "EventSystem"},
                           {"type": "CanvasScaler", "narrowestAspect": [9, 21], "widestAspect": [9, 16]}],
            "children": [
              {"name": "Dimmer", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                 "sizeDelta": [0, 0]},
               "components": [{"type": "Image", "fillWindow": true}],
               "children": [{"name": "btnCorner", "transform": {"type": "RectTransform", "anchorMin": [1, 1],
                 "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [200, 100]},
                 "components": [{"type": "Image"}, {"type": "Button"}]}]},
              {"name": "Plain", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                 "sizeDelta": [0, 0]},
               "components": [{"type": "Image", "raycastTarget": false}]}]})");
    }
    Canvas* canvasOf() { return find("Dimmer")->GetComponentInParent<Canvas>(); }

    /// The bounds in window pixels of the geometry `path`'s graphic draws.
    Rect drawnBounds(const char* path)
    {
        auto* g = find(path)->GetComponent<Graphic>();
        const UiMesh& mesh = g->mesh();
        // Starting from reversed extremes lets the first vertex set both corners. An empty mesh
        // would leave them reversed and fail the comparison.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const UiVertex& v : mesh.vertices) {
            glm::vec2 p(g->transform()->localToWorld() * glm::vec4(v.position, 0, 1));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        return Rect::fromMinMax(lo, hi);
    }
};

// Compares all four values to a hundredth of a pixel. The text names the case, since one test
// checks many rectangles.
void expectRect(const Rect& found, const Rect& expected, const std::string& what)
{
    EXPECT_NEAR(found.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(found.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(found.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(found.height, expected.height, 0.01f) << what;
}

TEST_F(SafeAreaTest, TheUiIsLaidOutInTheLargestCentredPhoneShapedRectangle)
{
    // A window wider than 9:16 keeps its height: 960 × 9 / 16 = 540, which leaves (720 - 540) / 2
    // = 90 on each side. One narrower than 9:21 keeps its width: 540 × 21 / 9 = 1260, which leaves
    // 70 above and below. In landscape the width is rounded to 304 first, so the bars are a whole
    // 328 each.
    struct Case {
        glm::ivec2 window;
        Rect safe;
    };
    const Case cases[] = {
        {{1080, 1920}, {0, 0, 1080, 1920}}, // 9:16 itself
        {{540, 1170}, {0, 0, 540, 1170}},   // 9:19.5, inside the range
        {{720, 960}, {90, 0, 540, 960}},    // 3:4: bars left and right
        {{960, 540}, {328, 0, 304, 540}},   // 16:9 landscape: 303.75 wide, kept to whole pixels
        {{540, 1400}, {0, 70, 540, 1260}},  // narrower than 9:21: bars above and below
    };
    for (const Case& c : cases) {
        std::string what = std::to_string(c.window.x) + "x" + std::to_string(c.window.y);
        Canvas::setScreenSize(c.window);
        layout();
        expectRect(canvasOf()->safeArea(), c.safe, what);
        // Matched by width, the reference width of 1080 spans the safe area.
        EXPECT_NEAR(canvasOf()->scaleFactor(), c.safe.width / 1080.0f, 1e-5f) << what;
        expectRect(rect("Dimmer")->worldRect(), c.safe, what + ": the layer fills the safe area");
        // The button is anchored to the dimmer's layout rectangle and not to the larger area the
        // dimmer draws, so it stays inside the safe area.
        Rect corner = rect("Dimmer/btnCorner")->worldRect();
        EXPECT_NEAR(corner.x + corner.width, c.safe.x + c.safe.width, 0.01f) << what;
        EXPECT_NEAR(corner.y + corner.height, c.safe.y + c.safe.height, 0.01f) << what;
    }
}

TEST(SafeArea, EachLimitHoldsOnItsOwnAndNoneLeavesTheWholeWindow)
{
    // Works without a canvas. A limit that was never set restricts nothing, so each can be used on
    // its own.
    CanvasScaler scaler;
    expectRect(scaler.safeArea({960, 540}), {0, 0, 960, 540}, "no limits");
    scaler.widestAspect = {9, 16};
    expectRect(scaler.safeArea({960, 540}), {328, 0, 304, 540}, "widest only");
    // This window is narrower than 9:21, yet it gets no bars because only the widest aspect is
    // set.
    expectRect(scaler.safeArea({540, 1400}), {0, 0, 540, 1400}, "no narrowest limit");
}

TEST_F(SafeAreaTest, AFillWindowGraphicDrawsAndCatchesPointersOverTheWholeWindow)
{
    Canvas::setScreenSize({960, 540});
    layout();
    expectRect(drawnBounds("Dimmer"), {0, 0, 960, 540}, "the dimmer");
    expectRect(drawnBounds("Plain"), {328, 0, 304, 540}, "an image without fillWindow");
    Canvas* c = canvasOf();
    // The safe area runs from x = 328 to 632, so both points lie outside the dimmer's layout
    // rectangle and are caught only because it fills the window.
    EXPECT_EQ(c->raycast({20, 270}), find("Dimmer")->GetComponent<Graphic>()) << "the bar left of the safe area";
    EXPECT_EQ(c->raycast({950, 10}), find("Dimmer")->GetComponent<Graphic>()) << "the bar right of it";

    // A new window shape redraws the dimmer over it at once.
    Canvas::setScreenSize({720, 960});
    layout();
    expectRect(drawnBounds("Dimmer"), {0, 0, 720, 960}, "the dimmer after a resize");
}

TEST_F(SafeAreaTest, PointersInWindowPixelsReachControlsInTheSafeArea)
{
    // The safe area spans x from 90 to 630 at scale 0.5, so the button covers 530 to 630 by 910 to
    // 960. The first click falls inside it, the second 30 pixels past its right edge.
    Canvas::setScreenSize({720, 960});
    int clicks = 0;
    find("Dimmer/btnCorner")->GetComponent<Button>()->onClick.add(Delegate<>([&clicks] { ++clicks; }));
    // The button's top-right corner is the safe area's: (630, 960) in the window, 100 × 50 pixels.
    click({600, 940});
    EXPECT_EQ(clicks, 1);
    click({660, 940});
    EXPECT_EQ(clicks, 1) << "right of the safe area the dimmer takes the press";
}

TEST_F(SafeAreaTest, AnOpenDropDownClosesOnAPressBesideTheSafeArea)
{
    Canvas::setScreenSize({960, 540});
    GameObject* drop = build(R"({"name": "dropLevel", "transform": {"type": "RectTransform", "sizeDelta": [400, 100]},
        "components": [{"type": "Image"}, {"type": "Dropdown", "options": ["易", "难"]}]})");
    // Plain ignores pointers itself, but that does not extend to its children, so the drop-down
    // can still be clicked.
    drop->transform()->setParent(find("Plain")->transform(), false);
    auto* dropdown = drop->GetComponent<Dropdown>();
    click(centre("Plain/dropLevel"));
    ASSERT_TRUE(dropdown->isExpanded());
    // Far out in the left bar, which ends at x = 328. The press must still reach something that
    // closes the list, although no laid-out control lies there.
    click({40, 500});
    EXPECT_FALSE(dropdown->isExpanded());
}

} // namespace
