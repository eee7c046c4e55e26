// The runner acts only where a player's hand could, on a small scene of its own: a list of six rows
// in a scroll view with a button below it where the hidden rows would lie, a button under an opaque
// cover, a button clipped by a plain mask, and a camera with two scene objects.
#include <gtest/gtest.h>

#include "engine/automation/AutomationRunner.h"
#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "support/ui/UiFixture.h"

using namespace engine;

namespace {

// Runs automation scripts against a small canvas and checks that the runner acts on a widget only
// where a pointer could reach it. SetUp builds the scene and hooks listeners that append to picked
// (row indices) and pressed (button names). Each test feeds script text to run, then compares the
// exit code, the failure text, those two records and the list's scroll offset. Nothing is reset
// between two run calls in one test, so a later script starts from the scroll position and records
// the earlier one left.
class PlayerHandTest : public testsupport::UiFixture {
protected:
    void SetUp() override
    {
        std::string rows;
        // The comma goes before each row but the first, since JSON allows no trailing comma. All
        // six rows share the name "Row", so scripts tell them apart by a zero-based index: Row#5
        // is the sixth.
        for (int i = 0; i < kRows; ++i)
            rows += std::string(i ? "," : "") + R"({"name": "Row", "transform": {"type": "RectTransform",
                "sizeDelta": [0, 150]}, "components": [{"type": "Image"}, {"type": "Button"}]})";
        // The window is 1080 × 1920 at one pixel a unit; the list's view spans y 1022-1498 and its rows
        // below the view would lie over btnUnder (y 560-760).
        canvas(R"([
          {"name": "scrollViewList", "transform": {"type": "RectTransform", "anchoredPosition": [0, 300],
            "sizeDelta": [600, 500]},
           "components": [{"type": "Image"}, {"type": "ScrollRect", "horizontal": false,
             "content": "scrollViewList/Viewport/Content", "viewport": "scrollViewList/Viewport"}],
           "children": [{"name": "Viewport", "transform": {"type": "RectTransform", "anchorMin": [0, 0],
               "anchorMax": [1, 1], "sizeDelta": [-24, -24]}, "components": [{"type": "Image"}],
             "children": [{"name": "Content", "transform": {"type": "RectTransform", "anchorMin": [0, 1],
                 "anchorMax": [1, 1], "pivot": [0.5, 1]},
               "components": [{"type": "VerticalLayoutGroup", "spacing": 18, "padding": [10, 10, 10, 10],
                 "childControlWidth": true, "childForceExpandWidth": true},
                 {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}],
               "children": [)" +
               rows + R"(]}]}]},
          {"name": "btnUnder", "transform": {"type": "RectTransform", "anchoredPosition": [0, -300],
            "sizeDelta": [600, 200]}, "components": [{"type": "Image"}, {"type": "Button"}]},
          {"name": "btnCovered", "transform": {"type": "RectTransform", "anchoredPosition": [0, -700],
            "sizeDelta": [300, 100]}, "components": [{"type": "Image"}, {"type": "Button"}]},
          {"name": "imgCover", "transform": {"type": "RectTransform", "anchoredPosition": [0, -700],
            "sizeDelta": [400, 200]}, "components": [{"type": "Image"}]},
          {"name": "Clip", "transform": {"type": "RectTransform", "anchoredPosition": [-350, -500],
            "sizeDelta": [300, 100]}, "components": [{"type": "RectMask"}],
           "children": [{"name": "btnClipped", "transform": {"type": "RectTransform", "anchoredPosition": [0, -150],
             "sizeDelta": [300, 100]}, "components": [{"type": "Image"}, {"type": "Button"}]}]},
          {"name": "Monster/SlimeGreen", "transform": {"type": "RectTransform"}}
        ])");
        Transform* content = find("scrollViewList/Viewport/Content")->transform();
        // The index is captured by value, so a click on Row#i appends i. It is what tells the
        // equally named rows apart in picked.
        for (int i = 0; i < content->childCount(); ++i)
            content->child(i)->gameObject()->GetComponent<Button>()->onClick.add(
                Delegate<>([this, i] { picked.push_back(i); }));
        for (const char* button : {"btnUnder", "btnCovered", "Clip/btnClipped"})
            find(button)->GetComponent<Button>()->onClick.add(
                Delegate<>([this, button] { pressed.push_back(button); }));

        GameObject* eye = GameObject::Create("Main Camera");
        eye->setTag("MainCamera");
        eye->AddComponent<Camera>();
        // The camera stands at z -10 and looks towards +z. Tree stays at the origin, 10 units in
        // front of it, while Stone at z -20 is 10 units behind.
        eye->transform()->setPosition({0, 0, -10});
        GameObject::Create("Tree");
        GameObject::Create("Stone")->transform()->setPosition({0, 0, -20});
        layout();
    }

    /// Runs `script` frame by frame as the program's loop does; returns the runner's exit code.
    int run(const std::string& script, std::string* failure = nullptr)
    {
        // The second argument is the name that failure messages carry in front of the line number,
        // as in "hand.script:3:".
        auto runner = AutomationRunner::parse(script, "hand.script");
        EXPECT_TRUE(runner.ok()) << runner.error();
        // ASSERT macros need a void function, so a script that does not parse is left by hand
        // here. The -1 matches neither the 0 nor the 1 the tests expect.
        if (!runner.ok())
            return -1;
        // The cap turns a script that never ends into a failed check below instead of a hang. The
        // counter hides the fixture's frame method, hence the this-> in the body.
        for (int frame = 0; frame < 2000 && !runner->finished(); ++frame)
            this->frame([&] { runner->step(); });
        EXPECT_TRUE(runner->finished());
        if (failure)
            *failure = runner->failure();
        return runner->exitCode();
    }
    // Content hangs from the top of the viewport by its anchors and pivot, so this is 0 at the top
    // of the list and grows as lower rows come into view.
    float scrolled() { return rect("scrollViewList/Viewport/Content")->anchoredPosition().y; }

    // The content is 10 + 6 × 150 + 5 × 18 + 10 = 1010 units high and the view 476, which leaves
    // 534 to scroll. With fewer rows, Row#5 and the overlap with btnUnder would be gone.
    static constexpr int kRows = 6;
    std::vector<int> picked;
    std::vector<std::string> pressed;
};

TEST_F(PlayerHandTest, ARowOutOfViewIsScrolledIntoViewThroughTheListAndThenClicked)
{
    // Unscrolled, Row#5 has its centre at y 573, inside btnUnder (560-760), so a click sent there
    // without scrolling would land in pressed. Row#0 then needs the list scrolled back up.
    EXPECT_EQ(run("click Row#5\nframes 3\nclick Row#0\n"), 0);
    EXPECT_EQ(picked, (std::vector<int>{5, 0})) << "the drags that scrolled pressed no row";
    EXPECT_TRUE(pressed.empty()) << "the button where the hidden row lay was never pressed";

    picked.clear();
    std::string failure;
    // Row#4 ends 832 units down the content, so showing it whole takes an offset of at least 356,
    // and Row#0 ends at 160. Only the third command may fail, which the line number in the message
    // confirms.
    EXPECT_EQ(run("scroll-to Row#4\nexpect-visible Row#4\nexpect-visible Row#0\n", &failure), 1)
        << "scrolled down to the fifth row, the first is out of view";
    EXPECT_NE(failure.find("hand.script:3:"), std::string::npos) << failure;
    EXPECT_TRUE(picked.empty()) << "scroll-to presses nothing";
}

TEST_F(PlayerHandTest, WhatAPlayerCannotPressIsRefusedNamingWhatStandsInTheWay)
{
    struct Case {
        const char* script;
        const char* found;
    };
    // The cover's point follows from the layout: btnCovered is centred 700 below the middle of the
    // window, so at (540, 960 - 700) = (540, 260). btnClipped spans y 260-360 and its mask
    // 410-510, so no part of it shows.
    const Case cases[] = {
        {"click btnClipped\n", "found:    clipped by \"Canvas/Clip\""},
        {"click btnCovered\n", "found:    covered by \"Canvas/imgCover\" at (540, 260)"},
        {"press btnCovered\n", "found:    covered by \"Canvas/imgCover\""},
        {"drag btnCovered 100 0\n", "found:    covered by \"Canvas/imgCover\""},
        {"click imgCover\n", "found:    nothing at or above it takes a click"},
        {"click Tree\n", "found:    a plain object"},
    };
    for (const Case& c : cases) {
        std::string failure;
        EXPECT_EQ(run(c.script, &failure), 1) << c.script;
        EXPECT_NE(failure.find("expected: \""), std::string::npos) << failure;
        EXPECT_NE(failure.find(c.found), std::string::npos) << c.script << failure;
    }
    // Disabled only after the loop. Nothing covers or clips btnUnder, so its state is the one
    // reason left for a refusal.
    find("btnUnder")->GetComponent<Button>()->setInteractable(false);
    std::string failure;
    EXPECT_EQ(run("click btnUnder\n", &failure), 1);
    EXPECT_NE(failure.find("found:    \"Canvas/btnUnder\" is not interactable"), std::string::npos) << failure;
    EXPECT_TRUE(pressed.empty());
    EXPECT_TRUE(picked.empty());
}

// The same drag fed to Input as the platform's pointer events are, frame by frame.
TEST_F(PlayerHandTest, ADragScrollsTheListAsFarAsTheSameMouseDrag)
{
    // The centre is (540, 1260), 238 units below the top of the view and so on Row#1, which spans
    // 178-328. That makes the last check meaningful: the press does begin on a button.
    glm::vec2 from = centre("scrollViewList");
    drag(from, from + glm::vec2(0, 300), 10);
    // Long enough for the fling after the release to stop.
    frames(120);
    float byMouse = scrolled();
    EXPECT_GT(byMouse, 200.0f) << "the list follows the pointer up";

    // Puts the list back to the top, where the vertical normalized position is 1, so both drags
    // start alike. The assertion after two frames also shows that no leftover motion carries the
    // list away again.
    rect("scrollViewList/Viewport/Content")->setAnchoredPosition({0, 0});
    find("scrollViewList")->GetComponent<ScrollRect>()->setNormalizedPosition({0, 1});
    frames(2);
    ASSERT_EQ(scrolled(), 0.0f);
    EXPECT_EQ(run("drag scrollViewList 0 300 10\nframes 120\n"), 0);
    EXPECT_NEAR(scrolled(), byMouse, 0.01f);
    EXPECT_TRUE(picked.empty()) << "a drag started on a row scrolls the list, it does not pick the row";
}

// One notch moves the list by its sensitivity; turned towards the user it shows what lies below.
TEST_F(PlayerHandTest, WheelScrollsTheListUnderThePointer)
{
    float sensitivity = find("scrollViewList")->GetComponent<ScrollRect>()->scrollSensitivity;
    EXPECT_EQ(run("wheel Row#1 -2\n"), 0);
    // The second script goes on from here: -2 notches move the list to twice the sensitivity, and
    // +1 takes it back to once.
    EXPECT_FLOAT_EQ(scrolled(), 2 * sensitivity);
    EXPECT_EQ(run("wheel scrollViewList 1\n"), 0);
    EXPECT_FLOAT_EQ(scrolled(), sensitivity);
    std::string failure;
    EXPECT_EQ(run("wheel btnUnder 1\n", &failure), 1) << "no scroll view takes the wheel there";
    EXPECT_NE(failure.find("nothing at or above it takes a wheel"), std::string::npos) << failure;
}

TEST_F(PlayerHandTest, ExpectVisibleLooksAtWidgetsInTheWindowAndSceneObjectsThroughTheCamera)
{
    EXPECT_EQ(run("expect-visible Row#0\nexpect-visible btnUnder\nexpect-visible Tree\n"), 0);
    struct Case {
        const char* script;
        const char* found;
    };
    // Unlike click, expect-visible does not scroll: Row#5 begins 850 units down a view of 476 and
    // is reported as clipped.
    const Case cases[] = {
        {"expect-visible Row#5\n", "found:    clipped by \"scrollViewList/Viewport\""},
        {"expect-visible btnClipped\n", "found:    clipped by \"Canvas/Clip\""},
        {"expect-visible btnCovered\n", "found:    under \"Canvas/imgCover\" at (540, 260)"},
        {"expect-visible Stone\n", "behind the camera"},
    };
    for (const Case& c : cases) {
        std::string failure;
        EXPECT_EQ(run(c.script, &failure), 1) << c.script;
        EXPECT_NE(failure.find(c.found), std::string::npos) << c.script << failure;
    }
    // The centre moves to y 960 - 1500 = -540, so the button spans -640 to -440, wholly below the
    // window's lower edge at 0.
    rect("btnUnder")->setAnchoredPosition({0, -1500});
    std::string failure;
    EXPECT_EQ(run("expect-visible btnUnder\n", &failure), 1);
    EXPECT_NE(failure.find("found:    outside the window (0, 0)-(1080, 1920)"), std::string::npos) << failure;
}

// A copy named after its template's path is one name, not a path of parents.
TEST_F(PlayerHandTest, AQuotedNameIsOneObjectsWholeName)
{
    EXPECT_EQ(run("expect-count \"Monster/SlimeGreen\" 1\nexpect-active Canvas/\"Monster/SlimeGreen\" true\n"), 0);
    std::string failure;
    // A path that matches nothing counts as 0 objects, so the command fails on the number it
    // found.
    EXPECT_EQ(run("expect-count Monster/SlimeGreen 1\n", &failure), 1) << "unquoted, it is a path that names nothing";
    EXPECT_NE(failure.find("found:    0"), std::string::npos) << failure;
}

} // namespace
