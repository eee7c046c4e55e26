/*
 * Drives a CountingText and the Text beside it through whole frames and reads the number back from
 * the label, so the checks are made on what is displayed. showNow() puts a value up with no count.
 * show() gives a new value: a larger one is normally counted up to over the following frames, a
 * smaller one stands at once. Each test calls showNow() before its first show(), because a count
 * starts from the number already on the label.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/CountingText.h"
#include "engine/ui/Text.h"
#include "support/ui/UiFixture.h"

using namespace engine;

namespace {

class CountingTextTest : public testsupport::UiFixture {
protected:
    void SetUp() override
    {
        canvas(R"([{"name": "txtMoney", "transform": {"type": "RectTransform"},
                    "components": [{"type": "Text"}, {"type": "CountingText", "duration": 0.5}]}])");
        count = find("txtMoney")->GetComponent<CountingText>();
        label = find("txtMoney")->GetComponent<Text>();
    }
    // Parses the label from its first character, so it works only while the text is a plain
    // number; with a prefix such as "=" std::stoll would throw.
    std::int64_t shownNumber() const { return std::stoll(label->text()); }
    /// The numbers the label shows over `n` frames.
    std::vector<std::int64_t> watch(int n)
    {
        std::vector<std::int64_t> seen;
        for (int i = 0; i < n; ++i) {
            frames(1);
            seen.push_back(shownNumber());
        }
        return seen;
    }

    CountingText* count = nullptr;
    Text* label = nullptr;
};

TEST_F(CountingTextTest, AGainCountsUpThroughTheNumbersBetweenAndEndsExactlyOnTheValue)
{
    count->showNow(100);
    EXPECT_EQ(label->text(), "100");
    count->show(160);
    EXPECT_EQ(label->text(), "100") << "the count starts from what was shown";
    std::vector<std::int64_t> seen = watch(24);
    EXPECT_EQ(seen.back(), 160);
    EXPECT_FALSE(count->counting());
    // Without this flag a label that jumped straight from 100 to 160 would pass, since both ends
    // satisfy the two bounds in the loop.
    bool between = false;
    std::int64_t last = 100;
    for (std::int64_t v : seen) {
        EXPECT_GE(v, last) << "only up";
        EXPECT_LE(v, 160) << "never more than there is";
        between = between || (v > 100 && v < 160);
        last = v;
    }
    EXPECT_TRUE(between) << "the numbers in between are seen";
}

TEST_F(CountingTextTest, AGainDuringACountGoesOnFromWhatIsShown)
{
    count->showNow(0);
    count->show(1000);
    // Few enough frames to stop inside the 0.5 s count. The asserts below end the test otherwise,
    // because a finished count would prove nothing about changing the target midway.
    frames(3);
    std::int64_t midway = shownNumber();
    ASSERT_GT(midway, 0);
    ASSERT_LT(midway, 1000);
    count->show(1060);
    EXPECT_EQ(shownNumber(), midway) << "no jump back to the old start, none ahead";
    std::vector<std::int64_t> seen = watch(24);
    std::int64_t last = midway;
    for (std::int64_t v : seen) {
        EXPECT_GE(v, last);
        EXPECT_LE(v, 1060);
        last = v;
    }
    EXPECT_EQ(seen.back(), 1060);
}

TEST_F(CountingTextTest, APaymentShowsAtOnceEvenDuringACount)
{
    struct Case {
        const char* what;
        // A gain of -1 means that no count is started before the payment. In the second case 650
        // lies between the start of 500 and the old target of 900, so neither of those can be
        // mistaken for it.
        std::int64_t start, gain, payment;
    };
    for (Case c : {Case{"at rest", 500, -1, 200}, Case{"during a count", 500, 900, 650}}) {
        SCOPED_TRACE(c.what);
        count->showNow(c.start);
        if (c.gain >= 0) {
            count->show(c.gain);
            frames(2);
        }
        // Lower than what shows now: shown at once, never counted down through higher numbers.
        count->show(c.payment);
        EXPECT_EQ(shownNumber(), c.payment);
        EXPECT_FALSE(count->counting());
        // Time for a count that was not really stopped to move the label on towards 900.
        frames(12);
        EXPECT_EQ(shownNumber(), c.payment);
    }
}

TEST_F(CountingTextTest, AtOneFrameASecondAGainStandsOnTheLabelInTheFrameItIsMade)
{
    // A frame now lasts one second, longer than the 0.5 s count, so no later frame could show a
    // number in between. The label is read without running a frame at all.
    Time::setTargetFrameRate(1);
    count->showNow(10000);
    count->show(10001);
    EXPECT_EQ(shownNumber(), 10001);
    EXPECT_FALSE(count->counting());
}

// A gain made in a frame's updates has moved on by that frame's own time when the frame is drawn.
TEST_F(CountingTextTest, AGainMadeDuringTheUpdatesIsOnItsWayWhenTheFrameIsDrawn)
{
    count->showNow(0);
    GameObject* tapper = GameObject::Create("tapper");
    struct Tap : Component {
        CountingText* count = nullptr;
        bool done = false;
        void update() override
        {
            // Calls show() in the first update only, so later updates cannot ask for the value
            // again.
            if (!done)
                count->show(2400);
            done = true;
        }
    };
    tapper->AddComponent<Tap>()->count = count;
    frames(1);
    EXPECT_GT(shownNumber(), 0);
    EXPECT_LT(shownNumber(), 2400);
}

TEST_F(CountingTextTest, TheLargestBalancesCountWithoutOverflowAndUseTheFormat)
{
    count->setFormat([](std::int64_t v) { return "=" + std::to_string(v); });
    // Near this size a double can only step by 1024, so INT64_MAX itself would round up to 2^63,
    // one more than the type holds. A count worked out in doubles could leave the range checked
    // below.
    count->showNow(INT64_MAX - 1000);
    count->show(INT64_MAX);
    frames(2);
    ASSERT_EQ(label->text().front(), '=');
    std::int64_t midway = std::stoll(label->text().substr(1));
    EXPECT_GE(midway, INT64_MAX - 1000);
    EXPECT_LE(midway, INT64_MAX);
    frames(24);
    EXPECT_EQ(label->text(), "=" + std::to_string(INT64_MAX));
}

} // namespace
