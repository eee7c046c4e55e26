/*
 * Checks the arithmetic that turns anchors, pivot, offset and size into a rectangle, first on bare
 * transforms and then through a canvas with its scaler. The bare case calls applyLayout() by hand,
 * parent before child, because a child's rectangle is worked out from its parent's. The canvas
 * tests leave that to the canvas, and the last one counts its layout runs to show that work is
 * done only after a change.
 */
#include <gtest/gtest.h>

#include "support/ui/UiFixture.h"

using namespace engine;

namespace {

class RectTransformTest : public testsupport::UiFixture {};

// One placement and the world rectangle it must give. Anchors are fractions of the parent, the
// pivot is a fraction of the rectangle itself, and sizeDelta is added to the span between the
// anchors.
struct AnchorCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expectedWorld; // in a 400 × 200 parent whose lower-left corner is at (100, 50)
};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangleInItsParent)
{
    // In the first row the anchor point is the parent's centre, (300, 150); half of 100 × 40 taken
    // off gives (250, 130). In the second the anchors span 400 × 200, and the negative sizes leave
    // 380 × 190 with margins of 10 and 5. In the last the anchor is (500, 150), the offset moves
    // it to 496, and a pivot on the right edge puts the left edge at 496 - 60 = 436.
    const AnchorCase cases[] = {
        {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {250, 130, 100, 40}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {110, 55, 380, 190}},
        {"top-left, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {10, -5}, {50, 20}, {110, 225, 50, 20}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {0, 30}, {100, 58, 400, 30}},
        {"pivot moves the offset point", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-4, 0}, {60, 60}, {436, 120, 60, 60}},
    };
    for (const AnchorCase& c : cases) {
        World::reset();
        registerUiTypes();
        GameObject* parent = GameObject::CreateWith<RectTransform>("Parent");
        auto* p = static_cast<RectTransform*>(parent->transform());
        // With both anchors at zero the empty rectangle passed to applyLayout() adds nothing, so
        // size and position come from sizeDelta and anchoredPosition alone.
        p->setAnchorMin({0, 0});
        p->setAnchorMax({0, 0});
        p->setPivot({0, 0});
        p->setSizeDelta({400, 200});
        p->setAnchoredPosition({100, 50});
        p->applyLayout(Rect{});
        GameObject* child = GameObject::CreateWith<RectTransform>("Child");
        child->transform()->setParent(parent->transform(), false);
        auto* r = static_cast<RectTransform*>(child->transform());
        r->setAnchorMin(c.anchorMin);
        r->setAnchorMax(c.anchorMax);
        r->setPivot(c.pivot);
        r->setAnchoredPosition(c.anchoredPosition);
        r->setSizeDelta(c.sizeDelta);
        // The child is laid out in the parent's own rectangle. The parent's place at (100, 50)
        // comes in through the hierarchy when worldRect() is read.
        r->applyLayout(p->rect());
        Rect w = r->worldRect();
        EXPECT_NEAR(w.x, c.expectedWorld.x, 1e-3f) << c.name;
        EXPECT_NEAR(w.y, c.expectedWorld.y, 1e-3f) << c.name;
        EXPECT_NEAR(w.width, c.expectedWorld.width, 1e-3f) << c.name;
        EXPECT_NEAR(w.height, c.expectedWorld.height, 1e-3f) << c.name;
    }
}

TEST_F(RectTransformTest, CanvasFillsTheWindowAtTheScalerScaleAndNestedRectsFollow)
{
    Canvas::setScreenSize({540, 960});
    canvas(R"([{"name": "Panel", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                 "sizeDelta": [-100, -100]},
               "children": [{"name": "Corner", "transform": {"type": "RectTransform", "anchorMin": [1, 1],
                 "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [200, 100]}}]}])");
    layout();
    Canvas* c = find("Panel")->GetComponentInParent<Canvas>();
    EXPECT_FLOAT_EQ(c->scaleFactor(), 0.5f);
    // At scale 0.5 the canvas is 1080 × 1920 units. The panel is 100 units smaller each way, so
    // its width is 980 × 0.5 = 490 pixels and its margin 50 × 0.5 = 25.
    Rect panel = rect("Panel")->worldRect();
    EXPECT_NEAR(panel.x, 25.0f, 1e-3f);
    EXPECT_NEAR(panel.width, 490.0f, 1e-3f);
    Rect corner = rect("Panel/Corner")->worldRect();
    // The corner hangs from the panel's top-right: 540 - 25 = 515 and 960 - 25 = 935.
    EXPECT_NEAR(corner.x + corner.width, 515.0f, 1e-3f);
    EXPECT_NEAR(corner.y + corner.height, 935.0f, 1e-3f);
    EXPECT_NEAR(corner.width, 100.0f, 1e-3f);
}

TEST_F(RectTransformTest, ScalerMatchesWidthHeightOrBetween)
{
    // Used without a canvas and with its defaults, which match a reference of 1080 × 1920 by
    // width.
    CanvasScaler s;
    EXPECT_FLOAT_EQ(s.scaleFor({1080, 1920}), 1.0f);
    EXPECT_FLOAT_EQ(s.scaleFor({540, 1920}), 0.5f);
    s.matchWidthOrHeight = 1.0f;
    EXPECT_FLOAT_EQ(s.scaleFor({540, 1920}), 1.0f);
    s.matchWidthOrHeight = 0.5f;
    // The width alone gives 0.5 and the height 1. The blend is geometric, about 0.707, where a
    // plain average would give 0.75.
    EXPECT_NEAR(s.scaleFor({540, 1920}), std::sqrt(0.5f), 1e-5f);
    s.uiScaleMode = ScaleMode::ConstantPixelSize;
    s.scaleFactor = 2.0f;
    EXPECT_FLOAT_EQ(s.scaleFor({540, 1920}), 2.0f);
}

TEST_F(RectTransformTest, LayoutRunsOnlyAfterSomethingChanged)
{
    canvas(R"([{"name": "A", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]},
               {"name": "B", "transform": {"type": "RectTransform"}}])");
    Canvas* c = find("A")->GetComponentInParent<Canvas>();
    // Gets the layout caused by building the canvas out of the way before counting.
    c->ensureLayout();
    int runs = c->layoutRuns();
    c->ensureLayout();
    frames(3);
    c->drawList();
    EXPECT_EQ(c->layoutRuns(), runs) << "nothing changed";

    rect("A")->setAnchoredPosition({5, 5});
    c->ensureLayout();
    // Raising the expected count inside the comparison asks for exactly one run per change: none
    // missed and none repeated.
    EXPECT_EQ(c->layoutRuns(), ++runs) << "a moved rect";
    find("B")->SetActive(false);
    c->ensureLayout();
    EXPECT_EQ(c->layoutRuns(), ++runs) << "a hidden object";
    // B was hidden just above, so this also shows that moving an inactive object counts as a
    // change.
    find("B")->transform()->setParent(find("A")->transform(), false);
    c->ensureLayout();
    EXPECT_EQ(c->layoutRuns(), ++runs) << "a reparented object";
    rect("A")->setSiblingIndex(1);
    c->ensureLayout();
    EXPECT_EQ(c->layoutRuns(), ++runs) << "a new sibling order";
}

} // namespace
