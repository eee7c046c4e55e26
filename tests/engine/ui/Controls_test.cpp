/*
 * Checks how sliders, scrollbars and toggles hold their values and when they tell their listeners.
 * One fixture builds a canvas with a slider and three grouped toggles and logs their callbacks, so
 * a test can drive a control by pointer or by setter and compare both the stored state and the
 * log. Listeners are attached once the controls exist, so the logs hold only what happens after
 * that. A second, empty fixture runs a table of cases, building and destroying a canvas for each
 * row.
 */
#include <gtest/gtest.h>

#include "engine/ui/Selectable.h"
#include "support/ui/UiFixture.h"

using namespace engine;

namespace {

// The slider runs from 0 to 10 and starts at 3, with its handle as the target graphic. Only togA
// starts on, and only togA has a checkmark; all three toggles name the same group.
constexpr const char* kControls = R"([
  {"name": "sliderVolume", "transform": {"type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [600, 60]},
   "components": [{"type": "Slider", "minValue": 0, "maxValue": 10, "value": 3, "handleRect": "sliderVolume/Handle Slide Area/Handle",
                   "fillRect": "sliderVolume/Fill Area/Fill", "targetGraphic": "sliderVolume/Handle Slide Area/Handle"}],
   "children": [
     {"name": "Background", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      "components": [{"type": "Image"}]},
     {"name": "Fill Area", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      "children": [{"name": "Fill", "transform": {"type": "RectTransform", "sizeDelta": [0, 0]}, "components": [{"type": "Image"}]}]},
     {"name": "Handle Slide Area", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      "children": [{"name": "Handle", "transform": {"type": "RectTransform", "sizeDelta": [40, 0]}, "components": [{"type": "Image"}]}]}]},
  {"name": "Group", "transform": {"type": "RectTransform"}, "components": [{"type": "ToggleGroup"}]},
  {"name": "togA", "transform": {"type": "RectTransform", "anchoredPosition": [-300, 0], "sizeDelta": [100, 100]},
   "components": [{"type": "Image"}, {"type": "Toggle", "isOn": true, "group": "Group", "graphic": "togA/Checkmark"}],
   "children": [{"name": "Checkmark", "transform": {"type": "RectTransform"}, "components": [{"type": "Image", "raycastTarget": false}]}]},
  {"name": "togB", "transform": {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [100, 100]},
   "components": [{"type": "Image"}, {"type": "Toggle", "isOn": false, "group": "Group"}]},
  {"name": "togC", "transform": {"type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [100, 100]},
   "components": [{"type": "Image"}, {"type": "Toggle", "isOn": false, "group": "Group"}]}
])";

class ControlsTest : public testsupport::UiFixture {
protected:
    void SetUp() override
    {
        // Template references are paths from the tree's root, which is the canvas here.
        canvas(kControls);
        slider = find("sliderVolume")->GetComponent<Slider>();
        // Values are appended as they arrive, so the tests can check the number and order of
        // reports as well as the last value.
        slider->onValueChanged.add(Delegate<float>([this](float v) { reported.push_back(v); }));
        // The order of names fixes the indices used below: toggles[0] is togA, [1] is togB and [2]
        // is togC. Each change is logged as the name plus "+" for on or "-" for off.
        for (const char* name : {"togA", "togB", "togC"}) {
            toggles.push_back(find(name)->GetComponent<Toggle>());
            toggles.back()->onValueChanged.add(
                Delegate<bool>([this, name](bool on) { changes.push_back(std::string(name) + (on ? "+" : "-")); }));
        }
    }
    Slider* slider = nullptr;
    std::vector<float> reported;
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
};

TEST_F(ControlsTest, SliderReportsOnlyRealChanges)
{
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    slider->setValue(3.0f);
    EXPECT_TRUE(reported.empty()) << "the same value is no change";
    // 12 is held to 10 and reported. 11 is then held to 10 as well, which equals the stored value,
    // so it adds nothing.
    slider->setValue(12.0f);
    slider->setValue(11.0f);
    EXPECT_EQ(reported, std::vector<float>{10.0f}) << "clamped to the maximum once";
    slider->wholeNumbers = true;
    slider->setValue(4.4f);
    slider->setValue(3.6f);
    EXPECT_EQ(reported, (std::vector<float>{10.0f, 4.0f})) << "whole numbers round; 3.6 rounds to the same 4";
    // The value is stored but the listener is not called, so the log stays at two entries.
    slider->setValueWithoutNotify(7.0f);
    EXPECT_EQ(reported.size(), 2u);
    EXPECT_FLOAT_EQ(slider->value(), 7.0f);
}

TEST_F(ControlsTest, SliderFollowsThePointerAndMovesItsFillAndHandle)
{
    // The track's rectangle is read for pointer positions, so the layout has to be up to date
    // first.
    layout();
    Rect track = rect("sliderVolume")->worldRect();
    // Starts at 30% of the track, which is where a value of 3 out of 10 puts the handle. Ending at
    // 80% should give 8.
    glm::vec2 start(track.x + track.width * 0.3f, track.center().y);
    drag(start, {track.x + track.width * 0.8f, track.center().y}, 5);
    EXPECT_NEAR(slider->value(), 8.0f, 0.05f);
    EXPECT_GE(reported.size(), 5u) << "every pointer move reports";
    // Lays out again so that the fill and handle rectangles reflect the dragged value before they
    // are measured.
    layout();
    EXPECT_NEAR(rect("sliderVolume/Fill Area/Fill")->worldRect().width, track.width * 0.8f, 0.5f);
    EXPECT_NEAR(rect("sliderVolume/Handle Slide Area/Handle")->worldRect().center().x, track.x + track.width * 0.8f,
                0.5f);
    // Ends 500 units left of the track, so the position works out below 0 and must be held to the
    // minimum exactly.
    drag(start, {track.x - 500, track.center().y}, 2);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f) << "past the end clamps";
}

// Adds nothing to the base fixture, so each table row starts without the slider and toggles above.
class ValueControlTest : public testsupport::UiFixture {};

TEST_F(ValueControlTest, ANewValueIsHeldToTheRangeAndReportedOnlyWhenItChanges)
{
    // One row: build the control, check the value it wakes with, set a new one, then check what
    // was stored and what the listener heard.
    struct Case {
        const char* component; // the control as a template writes it
        float woken;           // its value once awake
        float set;
        bool notify;
        float stored;
        std::vector<float> reported;
    };
    // With minValue 8 and maxValue 2, setting 1 stores 2, so a reversed range still works as 2 to
    // 8. A start of 20 wakes as 10, and setting 10 then reports nothing. Scrollbars are held to 0
    // to 1, so 1.5 becomes 1 and -2 becomes 0.
    const Case cases[] = {
        {R"({"type": "Slider", "minValue": 2, "maxValue": 8, "value": 5})", 5, 9, true, 8, {8}},
        {R"({"type": "Slider", "minValue": 8, "maxValue": 2, "value": 5})", 5, 1, true, 2, {2}},
        {R"({"type": "Slider", "minValue": 0, "maxValue": 10, "value": 20})", 10, 10, true, 10, {}},
        {R"({"type": "Slider", "maxValue": 10, "wholeNumbers": true, "value": 3})", 3, 3.4f, true, 3, {}},
        {R"({"type": "Slider", "maxValue": 10, "wholeNumbers": true, "value": 3})", 3, 3.6f, true, 4, {4}},
        {R"({"type": "Slider", "maxValue": 10, "value": 3})", 3, 6, false, 6, {}},
        {R"({"type": "Scrollbar", "value": 0.5})", 0.5f, 1.5f, true, 1, {1}},
        {R"({"type": "Scrollbar", "value": 0.5})", 0.5f, -2, true, 0, {0}},
        {R"({"type": "Scrollbar", "value": 3})", 1, 1, true, 1, {}},
        {R"({"type": "Scrollbar", "value": 0.5})", 0.5f, 0.25f, false, 0.25f, {}},
    };
    for (const Case& c : cases) {
        GameObject* root =
            canvas(std::string(R"([{"name": "ctl", "transform": {"type": "RectTransform"}, "components": [)") +
                   c.component + "]}]");
        ASSERT_NE(root, nullptr) << c.component;
        // Looks the control up by the type that sliders and scrollbars share, so one loop serves
        // both.
        auto* control = root->transform()->find("ctl")->gameObject()->GetComponent<ValueControl>();
        ASSERT_NE(control, nullptr) << c.component;
        EXPECT_FLOAT_EQ(control->value(), c.woken) << c.component;
        std::vector<float> reported;
        // Attached after the waking value is checked, so a correction made on waking, such as 20
        // to 10, is not counted as a report.
        control->onValueChanged.add(Delegate<float>([&reported](float v) { reported.push_back(v); }));
        if (c.notify)
            control->setValue(c.set);
        else
            control->setValueWithoutNotify(c.set);
        EXPECT_FLOAT_EQ(control->value(), c.stored) << c.component << " set to " << c.set;
        EXPECT_EQ(reported, c.reported) << c.component << " set to " << c.set;
        // The listener refers to this iteration's local vector, so the control is destroyed and a
        // frame stepped before the next row is built.
        Object::Destroy(root);
        frames(1);
    }
}

TEST_F(ControlsTest, ToggleGroupKeepsExactlyOneOn)
{
    // Turning togB on makes the group turn togA off, and togA's report comes first in the log.
    click(centre("togB"));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"togA-", "togB+"}));
    EXPECT_FALSE(find("togA/Checkmark")->GetComponent<Image>()->enabled()) << "the checkmark shows the state";
    click(centre("togB"));
    EXPECT_TRUE(toggles[1]->isOn()) << "the only toggle on cannot be switched off";
    EXPECT_EQ(changes.size(), 2u);
    // With this set, the same click that was refused above now leaves the group with no toggle on.
    find("Group")->GetComponent<ToggleGroup>()->allowSwitchOff = true;
    click(centre("togB"));
    EXPECT_FALSE(toggles[1]->isOn());
    // Switching on from code must register with the group just as a click does, leaving togC as
    // its only active toggle.
    toggles[2]->setIsOn(true);
    EXPECT_EQ(find("Group")->GetComponent<ToggleGroup>()->activeToggles(), std::vector<Toggle*>{toggles[2]});
}

} // namespace
