/*
 * Builds a vertical list of buttons taller than its view and scrolls it by code and by dragging.
 * The layout group stacks the rows, the size fitter gives the content their total height, and the
 * ScrollRect moves that content behind the viewport. Position is normalised, 1 at the top and 0 at
 * the bottom, and each reported value is collected for the tests. SetUp() runs one frame so that
 * the content has its size before a test scrolls it.
 */
#include <gtest/gtest.h>

#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "support/ui/UiFixture.h"

using namespace engine;

namespace {

// A 600 × 1000 view over 30 rows of 100 with 10 between them and 20 of padding: 3230 tall.
std::string scrollView()
{
    // Rows are joined with a comma before all but the first, which keeps the array valid. Content
    // is anchored to the top edge with its pivot there too, so it grows downwards as rows are
    // added.
    std::string rows;
    for (int i = 0; i < 30; ++i)
        rows += std::string(i ? "," : "") + R"({"name": "row)" + std::to_string(i) +
                R"(", "transform": {"type": "RectTransform", "sizeDelta": [600, 100]},
                   "components": [{"type": "Image"}, {"type": "Button"}]})";
    return R"([{"name": "scrollViewList", "transform": {"type": "RectTransform", "sizeDelta": [600, 1000]},
       "components": [{"type": "Image"}, {"type": "ScrollRect", "horizontal": false,
                       "content": "scrollViewList/Viewport/Content", "viewport": "scrollViewList/Viewport"}],
       "children": [{"name": "Viewport", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                     "sizeDelta": [0, 0]}, "components": [{"type": "Image"}],
         "children": [{"name": "Content", "transform": {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                       "pivot": [0.5, 1], "sizeDelta": [0, 0]},
           "components": [{"type": "VerticalLayoutGroup", "spacing": 10, "padding": 20, "childControlWidth": true,
                           "childForceExpandWidth": true},
                          {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}],
           "children": [)" +
           rows + "]}]}]}]";
}

class ScrollRectTest : public testsupport::UiFixture {
protected:
    void SetUp() override
    {
        canvas(scrollView());
        scroll = find("scrollViewList")->GetComponent<ScrollRect>();
        // Added before the first frame. The test that expects exactly one report therefore also
        // shows that settling the layout reports nothing.
        scroll->onValueChanged.add(Delegate<glm::vec2>([this](glm::vec2 p) { reported.push_back(p); }));
        frames(1);
    }
    ScrollRect* scroll = nullptr;
    std::vector<glm::vec2> reported;
};

TEST_F(ScrollRectTest, ContentFitsItsRowsAndTheGroupStacksThem)
{
    layout();
    // 20 + 3000 + 290 + 20 = 3330, which leaves 2330 to scroll in a view of 1000.
    EXPECT_NEAR(rect("scrollViewList/Viewport/Content")->rect().height, 20 + 30 * 100 + 29 * 10 + 20, 1e-3f);
    Rect first = rect("scrollViewList/Viewport/Content/row0")->worldRect();
    Rect second = rect("scrollViewList/Viewport/Content/row1")->worldRect();
    Rect view = rect("scrollViewList/Viewport")->worldRect();
    EXPECT_NEAR(first.y + first.height, view.y + view.height - 20, 1e-3f) << "padding at the top";
    EXPECT_NEAR(first.y - (second.y + second.height), 10, 1e-3f) << "spacing";
    // The rows ask for 600, but the group controls their width and takes 20 of padding off each
    // side.
    EXPECT_NEAR(first.width, 600 - 40, 1e-3f) << "forced to the inner width";
}

TEST_F(ScrollRectTest, NormalisedPositionStartsAtTheTopAndMovesTheContent)
{
    EXPECT_NEAR(scroll->normalizedPosition().y, 1.0f, 1e-4f);
    scroll->setVerticalNormalizedPosition(0.0f);
    layout();
    Rect last = rect("scrollViewList/Viewport/Content/row29")->worldRect();
    Rect view = rect("scrollViewList/Viewport")->worldRect();
    EXPECT_NEAR(last.y, view.y + 20, 1e-2f) << "the last row sits above the bottom padding";
    // Setting the position from code is reported like a drag, and only once.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NEAR(reported[0].y, 0.0f, 1e-4f);
}

TEST_F(ScrollRectTest, DraggingScrollsReportsEveryMoveAndCancelsTheRowClick)
{
    int clicks = 0;
    find("scrollViewList/Viewport/Content/row3")->GetComponent<Button>()->onClick.add(Delegate<>([&] { ++clicks; }));
    glm::vec2 at = centre("scrollViewList/Viewport/Content/row3");
    // Eight moves of 50 upwards. The first may be spent on beginning the drag, hence at least
    // seven reports. The ScrollRect takes the drag over from the pressed row, so the release is no
    // click.
    drag(at, at + glm::vec2(0, 400), 8);
    EXPECT_EQ(clicks, 0);
    EXPECT_GE(reported.size(), 7u);
    for (std::size_t i = 1; i < reported.size(); ++i)
        EXPECT_LT(reported[i].y, reported[i - 1].y) << "moving down the list";
    float released = scroll->normalizedPosition().y;
    frames(5);
    EXPECT_LT(scroll->normalizedPosition().y, released) << "inertia carries it on after release";
    frames(200);
    // Compared exactly with zero, so the speed has to be cut off at some point; one that only kept
    // shrinking could leave a small remainder.
    EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f)) << "and it comes to rest";
}

TEST_F(ScrollRectTest, PulledPastTheTopItSpringsBack)
{
    glm::vec2 at = centre("scrollViewList/Viewport/Content/row3");
    // The list is already at its top, so pulling down opens a gap above the first row and takes
    // the position beyond 1.
    drag(at, at - glm::vec2(0, 300), 6);
    EXPECT_GT(scroll->normalizedPosition().y, 1.0f) << "elastic overscroll";
    // Long enough for the spring to bring the content back with no further input.
    frames(48);
    EXPECT_NEAR(scroll->normalizedPosition().y, 1.0f, 1e-3f);
}

TEST_F(ScrollRectTest, RowsOutsideTheViewportAreClippedAway)
{
    const UiDrawList& list = find("scrollViewList")->GetComponentInParent<Canvas>()->drawList();
    // A quad is six indices, so dividing gives the number of rows even when several share a batch.
    int clippedQuads = 0;
    for (const UiBatch& b : list.batches)
        if (b.clipped)
            clippedQuads += int(b.indexCount / 6);
    // The viewport image itself is not clipped by its own mask; only rows inside the view are drawn.
    EXPECT_EQ(clippedQuads, 9) << "rows 0..8 meet the 1000-tall view; row 9 starts 10 below it";
    // Row 12 starts 20 + 12 × 110 = 1340 below the top of the content, well past the view. Its
    // rectangle still exists there, so the mask has to stop pointers as well as drawing.
    glm::vec2 below = rect("scrollViewList/Viewport/Content/row12")->worldRect().center();
    EXPECT_NE(EventSystem::raycast(below), find("scrollViewList/Viewport/Content/row12"));
}

} // namespace
