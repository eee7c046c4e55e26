/*
 * Checks the static input state by feeding it the events a platform would send and reading back
 * what a game would see. The frame helper opens an input frame, delivers the events and then steps
 * the world, so queries made after it see edges, axes and touches as they stand at the end of that
 * frame. Input and World are shared static state, which is why the fixture resets both before and
 * after each test. The key code test at the end uses no fixture, since it only looks at the name
 * table.
 */
#include <cmath>
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// Each step lasts 1/24 s, so a rate of 3 per second moves an axis by exactly 0.125 a frame and the
// axis tests can count in eighths.
constexpr double kFrame = 1.0 / 24.0;

// One frame as the platform runs it: beginFrame, the frame's events, then the world's step.
class InputTest : public ::testing::Test {
protected:
    InputTest()
    {
        // Keys held or axes tilted by an earlier test would otherwise leak in, because both live
        // beyond the fixture object.
        World::reset();
        Input::reset();
    }
    ~InputTest() override
    {
        Input::reset();
        World::reset();
    }

    // With no argument the std::function is empty and tests false, giving a frame in which time
    // passes but nothing is pressed or released.
    void frame(const std::function<void()>& events = {})
    {
        // Must come before the events: it ends the previous frame's edges, scroll and text, and
        // would wipe this frame's own if it ran after them.
        Input::beginFrame();
        if (events)
            events();
        World::get().step(kFrame);
    }
};

TEST_F(InputTest, KeyIsDownUpAndHeldInTheRightFrames)
{
    frame([] { Input::onKey(KeyCode::A, true); });
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::A));
    EXPECT_TRUE(Input::anyKeyDown());

    // An empty frame separates the edge from the state: the down edge expires while the key stays
    // held until a release event arrives.
    frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::anyKeyDown());

    // Auto-repeat: more "down" events for a held key are not a new press.
    frame([] { Input::onKey(KeyCode::A, true); });
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));

    frame([] { Input::onKey(KeyCode::A, false); });
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));

    frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::A));
    EXPECT_FALSE(Input::GetKey(KeyCode::B));
}

// Edges must be recorded as events arrive. Comparing the held state at the two frame ends would
// see "up" both times and lose the tap altogether.
TEST_F(InputTest, PressAndReleaseWithinOneFrameShowBothEdges)
{
    frame([] {
        Input::onKey(KeyCode::Space, true);
        Input::onKey(KeyCode::Space, false);
        Input::onMouseButton(1, true);
        Input::onMouseButton(1, false);
    });
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(InputTest, MouseButtonsAndOutOfRangeQueries)
{
    frame([] {
        Input::onMouseButton(2, true);
        // Button 7 and KeyCode::None are sent as real events, so the false answers below show that
        // they left no readable state, not merely that nothing was sent. The valid button 2 in the
        // same frame must still register.
        Input::onMouseButton(7, true);
        Input::onKey(KeyCode::None, true);
    });
    EXPECT_TRUE(Input::GetMouseButtonDown(2));
    EXPECT_TRUE(Input::GetMouseButton(2));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(-1));
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    frame([] { Input::onMouseButton(2, false); });
    EXPECT_TRUE(Input::GetMouseButtonUp(2));
    EXPECT_FALSE(Input::GetMouseButton(2));
}

TEST_F(InputTest, SideMouseButtonCountsAsAnyKeyDown)
{
    // Index 3 lies past the usual left, right and middle buttons 0 to 2, so an "any" check that
    // stopped at those three would miss it.
    frame([] { Input::onMouseButton(3, true); });
    EXPECT_TRUE(Input::anyKeyDown());
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverythingAsThisFramesUps)
{
    frame([] {
        Input::onKey(KeyCode::W, true);
        Input::onMouseButton(0, true);
    });
    // The release happens inside a later frame than the press, after beginFrame, so its up edges
    // belong to this frame and can be read once it is over.
    frame([] { Input::releaseAll(); });
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The raw axis is derived from held keys, so letting go of W must also bring it back from 1 to
    // 0.
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
}

TEST_F(InputTest, ScrollAndTextLastOneFrame)
{
    // Several events in one frame add up: scroll gives 1 + 2 = 3, and text is appended in order.
    // The second string is one three-byte UTF-8 sequence, which must come through with its bytes
    // intact.
    frame([] {
        Input::onScroll(0.0f, 1.0f);
        Input::onScroll(0.0f, 2.0f);
        Input::onText("a");
        Input::onText("\xE4\xBD\xA0");
    });
    EXPECT_EQ(Input::mouseScrollDelta().y, 3.0f);
    EXPECT_EQ(Input::inputString(), "a\xE4\xBD\xA0");
    frame();
    EXPECT_EQ(Input::mouseScrollDelta().y, 0.0f);
    EXPECT_EQ(Input::inputString(), "");
}

// --- axes -----------------------------------------------------------------------------------------

TEST_F(InputTest, RawAxesFollowArrowsAndLetters)
{
    // Each row names a key, the axis it drives and the sign it gives. The loop releases the key
    // before the next row, so no row can be satisfied by a key left down from the one before.
    struct Case {
        KeyCode key;
        const char* axis;
        float raw;
    } cases[] = {
        {KeyCode::RightArrow, "Horizontal", 1.0f}, {KeyCode::D, "Horizontal", 1.0f},
        {KeyCode::LeftArrow, "Horizontal", -1.0f}, {KeyCode::A, "Horizontal", -1.0f},
        {KeyCode::UpArrow, "Vertical", 1.0f},      {KeyCode::W, "Vertical", 1.0f},
        {KeyCode::DownArrow, "Vertical", -1.0f},   {KeyCode::S, "Vertical", -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(keyCodeName(c.key));
        frame([&] { Input::onKey(c.key, true); });
        EXPECT_EQ(Input::GetAxisRaw(c.axis), c.raw);
        // Reads the other axis too, so a key wired to both directions would be caught.
        EXPECT_EQ(Input::GetAxisRaw(std::string(c.axis) == "Horizontal" ? "Vertical" : "Horizontal"), 0.0f);
        frame([&] { Input::onKey(c.key, false); });
        EXPECT_EQ(Input::GetAxisRaw(c.axis), 0.0f);
    }
}

TEST_F(InputTest, OpposingKeysCancel)
{
    // One key comes from the arrows and one from the letters, so the sum -1 + 1 = 0 has to be
    // taken across both sets. The smoothed axis then has no target to move toward and stays at
    // exactly 0.
    frame([] {
        Input::onKey(KeyCode::LeftArrow, true);
        Input::onKey(KeyCode::D, true);
    });
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, AxisRisesWithSensitivityAndFallsWithGravity)
{
    // 3 units a second at 24 frames a second: 1/8 a frame, full tilt after 8 frames.
    frame([] { Input::onKey(KeyCode::RightArrow, true); });
    // The frame of the press already counts as one step, because the world steps after the events.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.125f, 1e-5f);
    // Three more frames make four steps: 4 * 0.125 = 0.5.
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-5f);
    // Now ten steps in total, which would give 1.25 without the clamp at 1.
    for (int i = 0; i < 6; ++i)
        frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);

    frame([] { Input::onKey(KeyCode::RightArrow, false); });
    // Falling uses the same rate: 1 - 0.125 = 0.875 in the frame of the release.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.875f, 1e-5f);
    // Seven frames are enough to reach zero; the other three check that the axis rests there
    // exactly and does not swing to the negative side.
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, ReversingSnapsThroughZero)
{
    frame([] { Input::onKey(KeyCode::UpArrow, true); });
    // Nine frames with the press, one more than full tilt needs. The assertion after the loop
    // stops the test if the start value for the reversal is not 1.
    for (int i = 0; i < 8; ++i)
        frame();
    ASSERT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    frame([] {
        Input::onKey(KeyCode::UpArrow, false);
        Input::onKey(KeyCode::S, true);
    });
    // The value drops from 1 to 0 and takes its first step the other way within the same frame.
    // Without the snap it would still be near 0.875.
    EXPECT_NEAR(Input::GetAxis("Vertical"), -0.125f, 1e-5f);
}

TEST_F(InputTest, AxisAdvancesInFramesNobodyAsked)
{
    // Four frames pass before the first read, so 0.5 is possible only if the axis advances with
    // the frame. Advancing on read would give 0.125 here.
    frame([] { Input::onKey(KeyCode::D, true); });
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-5f);
    // Asking twice in one frame does not advance it twice.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-5f);
}

TEST_F(InputTest, UnknownAxisReadsZeroAndIsReportedOnce)
{
    // The capture has to exist before the queries that log. Both query functions ask for the same
    // bad name, and the count of 1 shows that they share the record of names already reported.
    testsupport::LogCapture log;
    frame([] { Input::onKey(KeyCode::RightArrow, true); });
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 0.0f);
    EXPECT_TRUE(log.contains(LogLevel::Error, "\"Jump\""));
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

// --- touch ----------------------------------------------------------------------------------------

TEST_F(InputTest, FirstFingerDrivesPointerAndLeftButton)
{
    // The finger id is 7 but the touch sits at index 0: GetTouch takes a position in the list, not
    // an id.
    frame([] { Input::onTouch(7, TouchPhase::Began, 100.0f, 200.0f); });
    EXPECT_EQ(Input::mousePosition(), glm::vec2(100.0f, 200.0f));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    // A second finger is listed but does not move the pointer.
    frame([] { Input::onTouch(8, TouchPhase::Began, 400.0f, 50.0f); });
    EXPECT_EQ(Input::touchCount(), 2);
    // Finger 7 sent no event this frame, so its phase moves on from Began by itself.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(100.0f, 200.0f));

    frame([] {
        Input::onTouch(7, TouchPhase::Moved, 110.0f, 190.0f);
        Input::onTouch(8, TouchPhase::Moved, 420.0f, 50.0f);
    });
    EXPECT_EQ(Input::mousePosition(), glm::vec2(110.0f, 190.0f));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is the new position minus the last one: (110 - 100, 190 - 200) = (10, -10).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(10.0f, -10.0f));

    // A lifted finger stays listed for the frame in which it ends, and its last position still
    // moves the pointer.
    frame([] { Input::onTouch(7, TouchPhase::Ended, 112.0f, 190.0f); });
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(112.0f, 190.0f));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    // The remaining finger does not take the pointer over; the ended touch is gone.
    frame([] { Input::onTouch(8, TouchPhase::Moved, 300.0f, 60.0f); });
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 8);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(112.0f, 190.0f));
    EXPECT_FALSE(Input::GetMouseButton(0));

    // Once every finger is up, the next one down is the pointer again.
    frame([] { Input::onTouch(8, TouchPhase::Ended, 300.0f, 60.0f); });
    frame([] { Input::onTouch(9, TouchPhase::Began, 5.0f, 6.0f); });
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(5.0f, 6.0f));
}

TEST_F(InputTest, TapWithinOneFrameIsAClick)
{
    frame([] {
        Input::onTouch(1, TouchPhase::Began, 10.0f, 10.0f);
        Input::onTouch(1, TouchPhase::Ended, 10.0f, 10.0f);
    });
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The tap's touch is dropped only when the next frame begins, so a tap shorter than a frame is
    // never invisible.
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, EventsForUnknownFingersAndTooManyFingersAreIgnored)
{
    frame([] {
        // Finger 42 never began, so its move must neither take a slot nor claim the pointer;
        // otherwise the position checked below would not be finger 0's.
        Input::onTouch(42, TouchPhase::Moved, 1.0f, 1.0f);
        for (int f = 0; f < Input::kMaxTouches + 3; ++f)
            Input::onTouch(f, TouchPhase::Began, float(f), 0.0f);
    });
    EXPECT_EQ(Input::touchCount(), Input::kMaxTouches);
    // The index one past the last touch yields a default Touch instead of reading outside the
    // list.
    EXPECT_EQ(Input::GetTouch(Input::kMaxTouches).fingerId, Touch{}.fingerId);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(0.0f, 0.0f));
}

// --- key codes ------------------------------------------------------------------------------------

TEST(KeyCodeTest, EveryKeyHasAUniqueNameThatParsesBack)
{
    std::set<int> values;
    int previous = 0;
    for (KeyCode key : allKeyCodes()) {
        // Starting from 0 and demanding strict growth means that listed codes are positive, in
        // ascending order and free of duplicates. A new key must be placed in the list by value.
        EXPECT_GT(int(key), previous) << keyCodeName(key);
        previous = int(key);
        EXPECT_TRUE(values.insert(int(key)).second);
        // The limit is exclusive, so an array of kKeyCodeLimit entries can be indexed by any
        // listed code.
        EXPECT_LT(int(key), kKeyCodeLimit);
        EXPECT_EQ(keyCodeFromName(keyCodeName(key)), key);
    }
    // Names are matched without regard to case; an unknown name gives an empty optional, while an
    // unlisted code is still given the printable name "None".
    EXPECT_EQ(keyCodeFromName("space"), KeyCode::Space);
    EXPECT_EQ(keyCodeFromName("UPARROW"), KeyCode::UpArrow);
    EXPECT_FALSE(keyCodeFromName("Hyper").has_value());
    EXPECT_EQ(keyCodeName(KeyCode(999)), "None");
}

} // namespace
