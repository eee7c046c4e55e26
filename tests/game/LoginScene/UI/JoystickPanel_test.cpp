/*
 * Sends pointer events to the joystick panel's own EventTrigger, then checks where the knob and
 * base end up and which directions E_Joystick raises. The fixture opens the panel, keeps the
 * pointer its callback hands over and appends each raised vector to `seen`, which the tests
 * compare after a drag, a release or a touch. The length of `seen` matters as much as its values,
 * because a handler registered twice would add a second entry. The last case opens the bottom bar
 * as well, to follow a touch into another panel.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/CultivateScene/UI/CultivateBotPanel.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "game/LoginScene/UI/JoystickPanel.h"
#include "support/game/PanelFixture.h"

namespace {

// The joystick from its real template, with pointer events sent straight to its touch area.
class JoystickTest : public testsupport::PanelFixture {
protected:
    JoystickTest()
    {
        UIMgr::Instance()->ShowPanel<JoystickPanel>(
            E_UILayer::Bottom, engine::Delegate<JoystickPanel*>([this](JoystickPanel* p) { panel = p; }), true);
        frames(2);
        // The listener captures `this`, so E_Joystick must not be raised through it once the
        // fixture is gone.
        EventCenter::Instance()->AddEventListener(
            E_EventType::E_Joystick, engine::Delegate<glm::vec2>([this](glm::vec2 v) { seen.push_back(v); }));
    }
    void layout() { engine::GameObject::Find("Canvas")->GetComponent<engine::Canvas>()->ensureLayout(); }
    engine::EventTrigger* trigger() { return panel->imgTouchRect->gameObject()->GetComponent<engine::EventTrigger>(); }
    // A drag to `local` in the base's own coordinates.
    void dragTo(glm::vec2 local)
    {
        layout();
        engine::PointerEventData data;
        // The point is worked out from where the base stands before the drag, after layout has
        // run, so {300, 0} means 300 units from the base's own origin wherever the template puts
        // it.
        data.position = glm::vec2(panel->imgBk->rectTransform()->transformPoint(glm::vec3(local, 0.0f)));
        trigger()->onDrag(data);
    }
    void release()
    {
        engine::PointerEventData data;
        trigger()->onPointerUp(data);
    }
    glm::vec2 knob() { return panel->imgControl->rectTransform()->anchoredPosition(); }
    glm::vec2 base() { return panel->imgBk->rectTransform()->anchoredPosition(); }

    JoystickPanel* panel = nullptr;
    std::vector<glm::vec2> seen;
};

// `to` is the drag target in the base's coordinates, `baseMoved` is a difference from the starting
// position, and `raised` is the one vector the drag must send.
struct DragCase {
    const char* name;
    E_JoystickType type;
    glm::vec2 to;
    glm::vec2 knob;
    glm::vec2 baseMoved;
    glm::vec2 raised;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DragCase.
void PrintTo(const DragCase& c, std::ostream* os)
{
    *os << c.name;
}

class JoystickDragTest : public JoystickTest, public ::testing::WithParamInterface<DragCase> {};

void expectNear(glm::vec2 a, glm::vec2 b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 0.01f) << what;
    EXPECT_NEAR(a.y, b.y, 0.01f) << what;
}

} // namespace

TEST_P(JoystickDragTest, KnobStaysWithinTheRadiusAndTheDirectionIsAUnitVector)
{
    const DragCase& c = GetParam();
    ASSERT_NE(panel, nullptr);
    panel->type = c.type;
    // Set here so the expected numbers hold whatever radius the template carries.
    panel->maxL = 200.0f;
    glm::vec2 start = base();
    dragTo(c.to);
    expectNear(knob(), c.knob, "knob");
    expectNear(base() - start, c.baseMoved, "base");
    // Stops the test before `seen[0]` could read an empty vector, and fails if one drag raises
    // twice.
    ASSERT_EQ(seen.size(), 1u);
    expectNear(seen[0], c.raised, "E_Joystick");
}

// With a radius of 200, a drag to {300, 0} overshoots by 100: the knob stops at 200, and only the
// CanMove base takes up the other 100. {-30, -40} has length 50, so its direction is {-0.6, -0.8}.
// The centre has no direction and must give zero.
INSTANTIATE_TEST_SUITE_P(
    Drags, JoystickDragTest,
    ::testing::Values(
        DragCase{"Inside", E_JoystickType::Normal, {50, 0}, {50, 0}, {0, 0}, {1, 0}},
        DragCase{"OnTheRim", E_JoystickType::Normal, {0, 200}, {0, 200}, {0, 0}, {0, 1}},
        DragCase{"AtTheCentre", E_JoystickType::Normal, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
        DragCase{"BeyondFixedBase", E_JoystickType::Normal, {300, 0}, {200, 0}, {0, 0}, {1, 0}},
        DragCase{"BeyondMovableBase", E_JoystickType::CanMove, {300, 0}, {200, 0}, {100, 0}, {1, 0}},
        DragCase{"InsideMovableBase", E_JoystickType::CanMove, {-30, -40}, {-30, -40}, {0, 0}, {-0.6f, -0.8f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JoystickTest, ReleaseRecentresTheKnobAndRaisesZero)
{
    dragTo({20, 10});
    release();
    expectNear(knob(), {0, 0}, "knob");
    ASSERT_EQ(seen.size(), 2u);
    expectNear(seen[1], {0, 0}, "E_Joystick");
}

TEST_F(JoystickTest, AMovableBaseIsHiddenUntilDraggedAndAgainAfterRelease)
{
    panel->type = E_JoystickType::CanMove;
    // Shown again after the type changes, since the base must already be hidden before any pointer
    // event arrives.
    UIMgr::Instance()->ShowPanel<JoystickPanel>();
    EXPECT_FALSE(panel->imgBk->gameObject()->activeSelf());
    dragTo({10, 0});
    EXPECT_TRUE(panel->imgBk->gameObject()->activeSelf());
    release();
    EXPECT_FALSE(panel->imgBk->gameObject()->activeSelf());
}

TEST_F(JoystickTest, ShowingAgainAndAgainKeepsOneHandlerPerPointerEvent)
{
    for (int i = 0; i < 5; ++i) {
        UIMgr::Instance()->HidePanel<JoystickPanel>();
        UIMgr::Instance()->ShowPanel<JoystickPanel>();
    }
    dragTo({60, 0});
    // A handler added on each of the five shows would raise the same drag several times.
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(trigger()->triggers.size(), 3u);
}

TEST_F(JoystickTest, TouchClosesTheOpenBarPanelAndShowsTheHeightSliderAgain)
{
    engine::PointerEventData data;
    trigger()->onPointerDown(data); // before the bar exists: nothing to close
    UIMgr::Instance()->ShowPanel<CultivateBotPanel>(E_UILayer::Middle, {}, true);
    frames(2);
    CultivateBotPanel* bar = find<CultivateBotPanel>("CultivateBotPanel");
    ASSERT_NE(bar, nullptr);
    bar->btnEarnings->press();
    frames(3);
    // Both states are required before the touch, so the checks after it can only pass through what
    // onPointerDown did.
    ASSERT_TRUE(shown("EarningsPanel"));
    ASSERT_FALSE(bar->camerHeightSlider->gameObject()->activeSelf());
    trigger()->onPointerDown(data);
    EXPECT_FALSE(shown("EarningsPanel"));
    EXPECT_TRUE(bar->camerHeightSlider->gameObject()->activeSelf());
    EXPECT_TRUE(bar->btnEarnings->isInteractable());
    EXPECT_TRUE(seen.empty()) << "a touch alone moves nothing";
}
