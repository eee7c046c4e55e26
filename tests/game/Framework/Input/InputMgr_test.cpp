/*
 * Feeds synthetic key and mouse events frame by frame and watches what the input manager makes of
 * them. Bindings are observed through the event bus: the fixture registers a counter for E_Win, so
 * a binding that fires raises the count. Captures, which ask for the next press, are observed
 * through a receiver that stores each answer. Every step has to go through frameWith or idleFrame,
 * because edges such as a press exist only relative to a frame.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/input/Input.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "game/Framework/Input/InputMgr.h"
#include "support/WorldFixture.h"

using engine::Input;
using engine::KeyCode;

namespace {

class Counter {
public:
    int fired = 0;
    void Fire() { ++fired; }
};

class Receiver {
public:
    std::vector<std::optional<InputInfo>> got;
    // Stores empty answers as well, so the size of the list is the number of answers received.
    void Take(std::optional<InputInfo> info) { got.push_back(info); }
};

// Frames are stepped with input fed before each, as the platform's pump does.
class InputMgrTest : public testsupport::WorldFixture {
protected:
    InputMgrTest()
    {
        Input::reset();
        mgr = InputMgr::Instance();
        EventCenter::Instance()->AddEventListener(E_EventType::E_Win, engine::Delegate<>(&win, &Counter::Fire));
    }
    // The order matters: beginFrame opens a new input frame, the feed puts its events into it, and
    // only then does the world step and see them as this frame's edges.
    template <typename Feed> void frameWith(Feed feed)
    {
        Input::beginFrame();
        feed();
        frames(1);
    }
    void idleFrame()
    {
        frameWith([] {});
    }
    InputMgr* mgr = nullptr;
    Counter win;
};

} // namespace

TEST_F(InputMgrTest, EdgesFireOnTheirFramesOnly)
{
    struct Case {
        E_InputType type;
        int expected; // fires over: press frame, two held frames, release frame, idle frame
    };
    // Always gives 3: the press frame and the two held frames count, the release frame does not.
    // Down fires only on the first frame and Up only on the fourth.
    const Case cases[] = {{E_InputType::Down, 1}, {E_InputType::Up, 1}, {E_InputType::Always, 3}};
    for (const auto& c : cases) {
        win.fired = 0;
        // Binding the same event again replaces the previous case's binding; otherwise the counts
        // would add up.
        mgr->ChangeKeyboardInfo(E_EventType::E_Win, KeyCode::Space, c.type);
        mgr->StartOrCloseInputMgr(true);
        frameWith([] { Input::onKey(KeyCode::Space, true); });
        idleFrame();
        idleFrame();
        frameWith([] { Input::onKey(KeyCode::Space, false); });
        idleFrame();
        EXPECT_EQ(win.fired, c.expected) << int(c.type);
    }
}

TEST_F(InputMgrTest, RebindingToTheMouseReplacesTheKeyBinding)
{
    mgr->ChangeKeyboardInfo(E_EventType::E_Win, KeyCode::Space, E_InputType::Down);
    mgr->ChangeMouseInfo(E_EventType::E_Win, 1, E_InputType::Down);
    mgr->StartOrCloseInputMgr(true);
    frameWith([] { Input::onKey(KeyCode::Space, true); });
    EXPECT_EQ(win.fired, 0);
    frameWith([] { Input::onMouseButton(1, true); });
    EXPECT_EQ(win.fired, 1);
    mgr->RemoveInputInfo(E_EventType::E_Win);
    mgr->RemoveInputInfo(E_EventType::E_Win); // absent: nothing happens
    // The button is still held from before. It must be released first, or the next line would not
    // produce a new press and the check would prove nothing.
    frameWith([] { Input::onMouseButton(1, false); });
    frameWith([] { Input::onMouseButton(1, true); });
    EXPECT_EQ(win.fired, 1);
}

TEST_F(InputMgrTest, SwitchedOffFiresNothingButStillAnswersACapture)
{
    Receiver r;
    // The manager is not switched on in this test, so this binding must stay silent even though
    // its key is pressed below.
    mgr->ChangeKeyboardInfo(E_EventType::E_Win, KeyCode::A, E_InputType::Down);
    // The request comes from a click; that click must not be the answer.
    frameWith([&] {
        Input::onMouseButton(0, true);
        mgr->GetInputInfo(InputMgr::InputInfoCallBack(&r, &Receiver::Take));
    });
    idleFrame();
    frameWith([] { Input::onKey(KeyCode::A, true); });
    EXPECT_EQ(win.fired, 0);
    ASSERT_EQ(r.got.size(), 1u);
    ASSERT_TRUE(r.got[0].has_value());
    EXPECT_EQ(r.got[0]->keyOrMouse, E_KeyOrMouse::Key);
    EXPECT_EQ(r.got[0]->key, KeyCode::A);
    EXPECT_EQ(r.got[0]->inputType, E_InputType::Down);
    frameWith([] { Input::onKey(KeyCode::B, true); });
    EXPECT_EQ(r.got.size(), 1u) << "one capture, one answer";
}

TEST_F(InputMgrTest, KeyAndLeftButtonTogetherCaptureTheButton)
{
    Receiver r;
    mgr->GetInputInfo(InputMgr::InputInfoCallBack(&r, &Receiver::Take));
    // A capture does not take the input of the frame it was asked in, so frames pass before the
    // press.
    idleFrame();
    idleFrame();
    frameWith([] {
        Input::onKey(KeyCode::Z, true);
        Input::onMouseButton(0, true);
    });
    ASSERT_EQ(r.got.size(), 1u);
    ASSERT_TRUE(r.got[0].has_value());
    EXPECT_EQ(r.got[0]->keyOrMouse, E_KeyOrMouse::Mouse);
    EXPECT_EQ(r.got[0]->mouseID, 0);
}

TEST_F(InputMgrTest, APressOfNeitherKindAnswersEmpty)
{
    Receiver r;
    mgr->GetInputInfo(InputMgr::InputInfoCallBack(&r, &Receiver::Take));
    idleFrame();
    idleFrame();
    // This button still ends the capture, but with an empty optional, so a callback has to test
    // has_value before reading.
    frameWith([] { Input::onMouseButton(3, true); });
    ASSERT_EQ(r.got.size(), 1u);
    EXPECT_FALSE(r.got[0].has_value());
}
