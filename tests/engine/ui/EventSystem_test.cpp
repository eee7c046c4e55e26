/*
 * Sends pointer events in window coordinates to a small canvas and checks which button answers,
 * how it looks and which events its trigger hears. A press goes to the topmost graphic that
 * accepts raycasts and bubbles up from there to a parent that handles it. Whether the release then
 * counts as a click depends on where it happens and whether something took the drag. The two
 * counters are raised by listeners that SetUp() adds to the freshly built buttons.
 */
#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "support/ui/UiFixture.h"

using namespace engine;

namespace {

// Two buttons side by side, and a cover that can be laid over the left one.
constexpr const char* kButtons = R"([
  {"name": "btnLeft", "transform": {"type": "RectTransform", "anchoredPosition": [-200, 0], "sizeDelta": [300, 120]},
   "components": [{"type": "Image"}, {"type": "Button"}]},
  {"name": "btnRight", "transform": {"type": "RectTransform", "anchoredPosition": [200, 0], "sizeDelta": [300, 120]},
   "components": [{"type": "Image"}, {"type": "Button"}],
   "children": [{"name": "Label", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                 "sizeDelta": [0, 0]}, "components": [{"type": "Image", "raycastTarget": true}]}]},
  {"name": "cover", "active": false, "transform": {"type": "RectTransform", "anchoredPosition": [-200, 0],
   "sizeDelta": [400, 400]}, "components": [{"type": "Image"}]}
])";

class EventSystemTest : public testsupport::UiFixture {
protected:
    void SetUp() override
    {
        canvas(kButtons);
        find("btnLeft")->GetComponent<Button>()->onClick.add(Delegate<>([this] { ++leftClicks; }));
        find("btnRight")->GetComponent<Button>()->onClick.add(Delegate<>([this] { ++rightClicks; }));
    }
    int leftClicks = 0;
    int rightClicks = 0;
};

// The Label is stretched over the whole right button and is a raycast target, so the second press
// lands on the child and reaches the Button only by bubbling.
TEST_F(EventSystemTest, ClickReachesTheButtonUnderThePointerAndBubblesFromItsChildren)
{
    click(centre("btnLeft"));
    click(centre("btnRight/Label"));
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(rightClicks, 1);
}

TEST_F(EventSystemTest, CoveredDisabledOrInactiveButtonsDoNotReact)
{
    struct Case {
        const char* name;
        std::function<void()> setUp;
    };
    const Case cases[] = {
        {"covered by a later sibling", [this] { find("cover")->SetActive(true); }},
        {"not interactable", [this] { find("btnLeft")->GetComponent<Button>()->setInteractable(false); }},
        {"inactive", [this] { find("btnLeft")->SetActive(false); }},
        {"button disabled", [this] { find("btnLeft")->GetComponent<Button>()->setEnabled(false); }},
    };
    for (const Case& c : cases) {
        // Taken before the case changes anything, so the click goes to the place where the button
        // stood even when it has been switched off.
        glm::vec2 at = centre("btnLeft");
        c.setUp();
        click(at);
        EXPECT_EQ(leftClicks, 0) << c.name;
        // Each case needs untouched buttons, so the world is emptied and built again with new
        // listeners. The counters belong to the fixture and are not set back, so a stray click in
        // one case also fails the cases after it.
        World::reset();
        SetUp();
    }
}

TEST_F(EventSystemTest, DisabledLookTintsTheTargetGraphic)
{
    auto* image = find("btnLeft")->GetComponent<Image>();
    EXPECT_EQ(image->tint(), (Color{1, 1, 1, 1}));
    find("btnLeft")->GetComponent<Button>()->setInteractable(false);
    EXPECT_LT(image->tint().a, 1.0f);
    pointerMove(centre("btnRight"));
    EXPECT_NE(find("btnRight")->GetComponent<Image>()->tint(), (Color{1, 1, 1, 1})) << "hover look";
}

TEST_F(EventSystemTest, NonRaycastGraphicsLetThePointerThrough)
{
    // The cover spans x from -400 to 0 around the canvas centre and the left button from -350 to
    // -50, so the button is hidden completely and the click must pass through the cover.
    find("cover")->SetActive(true);
    find("cover")->GetComponent<Image>()->setRaycastTarget(false);
    click(centre("btnLeft"));
    EXPECT_EQ(leftClicks, 1);
}

TEST_F(EventSystemTest, MovingPastTheThresholdMakesADragNotAClick)
{
    glm::vec2 at = centre("btnLeft");
    drag(at, at + glm::vec2(4, 0));
    EXPECT_EQ(leftClicks, 1) << "a small wobble is still a click";
    drag(at, at + glm::vec2(0, 40));
    EXPECT_EQ(leftClicks, 2) << "nothing drags here, so the press stays a click on release over the button";
    // The press begins on the left button and ends on the right one. A click needs both on the
    // same button, so neither counter moves.
    drag(at, centre("btnRight"));
    EXPECT_EQ(leftClicks, 2) << "released over another button";
    EXPECT_EQ(rightClicks, 0);
}

TEST_F(EventSystemTest, TriggerEntriesReceiveDownUpAndDrag)
{
    auto* trigger = find("btnRight")->AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    trigger->add(EventTriggerType::PointerDown,
                 Delegate<const PointerEventData&>([&](const PointerEventData&) { seen.push_back("down"); }));
    trigger->add(EventTriggerType::PointerUp,
                 Delegate<const PointerEventData&>([&](const PointerEventData&) { seen.push_back("up"); }));
    trigger->add(EventTriggerType::Drag,
                 Delegate<const PointerEventData&>([&](const PointerEventData&) { seen.push_back("drag"); }));
    trigger->add(EventTriggerType::PointerDown,
                 Delegate<const PointerEventData&>([&](const PointerEventData&) { seen.push_back("down2"); }));
    glm::vec2 at = centre("btnRight");
    // Three moves of 20 each: the first passes the threshold and begins the drag, the other two
    // are reported as Drag. With the two down entries and the up that makes the five events
    // asserted next.
    drag(at, at + glm::vec2(60, 0), 3);
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(seen[0], "down");
    // Entries for the same event type run in the order they were added.
    EXPECT_EQ(seen[1], "down2");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "drag"), 2) << "the first move past the threshold begins the drag";
    EXPECT_EQ(seen.back(), "up");
    EXPECT_EQ(rightClicks, 1) << "dragging the pressed object itself keeps its click";
}

} // namespace
