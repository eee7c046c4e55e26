/*
 * Runs countdowns frame by frame and compares the order of their callbacks, and the count each one
 * saw, with an expected log. CreateTimer takes the count, then the end callback, then the step
 * callback; the tests then advance frames and read the log and the timer's public state. Every
 * test drives the one timer behind UpdateTimer::Instance(), so creating a countdown replaces the
 * one in progress. The later tests call the timer from inside its own callbacks or from another
 * component's update, where the order of work within a frame matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "game/Framework/Timer/UpdateTimer.h"
#include "support/WorldFixture.h"

namespace {

using Log = std::vector<std::string>;

// Records each callback with the countdown's remaining steps as the callback saw them.
struct TickRecorder {
    Log log;
    // The tests pass A as the end callback and B as the step callback. Each reads the count at the
    // moment of the call, so "B2" means a step with 2 left, and the log also proves whether the
    // count changed before or after the call.
    void A() { log.push_back("A" + std::to_string(UpdateTimer::Instance()->allTime)); }
    void B() { log.push_back("B" + std::to_string(UpdateTimer::Instance()->allTime)); }
    engine::Delegate<> a() { return engine::Delegate<>(this, &TickRecorder::A); }
    engine::Delegate<> b() { return engine::Delegate<>(this, &TickRecorder::B); }
};

class Countdown : public testsupport::WorldFixture {
protected:
    Countdown() { timer = UpdateTimer::Instance(); }
    UpdateTimer* timer = nullptr;
    TickRecorder rec;
};

} // namespace

TEST_F(Countdown, StepsOncePerFrameAndEndsAfterTheLastStep)
{
    EXPECT_EQ(timer->gameObject()->name(), "UpdateTimer");
    EXPECT_EQ(timer->CreateTimer(3, rec.a(), rec.b()), 1);
    frames(1);
    EXPECT_EQ(rec.log, (Log{"B2"})) << "the step callback sees the count already lowered";
    // The third frame holds both the last step and the end, so three frames give four entries.
    frames(2);
    // At the end the countdown is rewound before the end callback runs.
    EXPECT_EQ(rec.log, (Log{"B2", "B1", "B0", "A3"}));
    EXPECT_EQ(timer->TIMER_KEY, 0);
    EXPECT_EQ(timer->allTime, 3);
    EXPECT_FALSE(timer->isCountingDown);
    frames(3);
    EXPECT_EQ(rec.log.size(), 4u) << "idle after the end";
}

TEST_F(Countdown, ASixtySecondFocusCountdownAtOneFramePerSecond)
{
    // At one frame per second, 59 seconds are 59 steps. The last second is a single frame that
    // brings step 60 and the end, logged as A60 because the count is already rewound.
    engine::Time::setTargetFrameRate(1);
    int steps = 0;
    struct Count {
        int* n;
        void Step() { ++*n; }
    } count{&steps};
    timer->CreateTimer(60, rec.a(), engine::Delegate<>(&count, &Count::Step));
    seconds(59.0);
    EXPECT_EQ(steps, 59);
    EXPECT_TRUE(rec.log.empty());
    seconds(1.0);
    EXPECT_EQ(steps, 60);
    EXPECT_EQ(rec.log, (Log{"A60"}));
}

// The count is lowered before it is tested: 0 becomes -1, the step logs B-1, and the countdown
// ends and rewinds to 0. An end test for exactly 0 would miss this and run on.
TEST_F(Countdown, ACountOfZeroStepsAndEndsOnTheFirstFrame)
{
    timer->CreateTimer(0, rec.a(), rec.b());
    frames(1);
    EXPECT_EQ(rec.log, (Log{"B-1", "A0"}));
}

TEST_F(Countdown, StopPausesStartContinues)
{
    timer->CreateTimer(4, rec.a(), rec.b());
    frames(1);
    timer->StopTimer();
    frames(3);
    EXPECT_EQ(rec.log, (Log{"B3"}));
    EXPECT_NE(timer->TIMER_KEY, 0) << "paused, not idle";
    // The three stopped frames left the count at 3, so the next step logs B2 rather than starting
    // again from 4.
    timer->StartTimer();
    frames(3);
    EXPECT_EQ(rec.log, (Log{"B3", "B2", "B1", "B0", "A4"}));
}

TEST_F(Countdown, ResetRewindsAndStartRunsTheSameCountdownAgain)
{
    timer->CreateTimer(3, rec.a(), rec.b());
    frames(2);
    // Two steps have brought the count to 1. The reset puts it back to 3 without running the end
    // callback, so the log gains no A entry.
    timer->ResetTimer();
    EXPECT_EQ(timer->TIMER_KEY, 0);
    EXPECT_EQ(timer->allTime, 3);
    frames(2);
    EXPECT_EQ(rec.log, (Log{"B2", "B1"}));
    timer->StartTimer();
    frames(3);
    EXPECT_EQ(rec.log, (Log{"B2", "B1", "B2", "B1", "B0", "A3"})) << "the old callbacks, from the full count";
    timer->StartTimer();
    frames(1);
    EXPECT_EQ(rec.log.back(), "B2") << "after an end, StartTimer restarts as well";
}

TEST_F(Countdown, CreateReplacesTheCountdownInProgress)
{
    EXPECT_EQ(timer->CreateTimer(5, rec.a()), 1);
    frames(2);
    // The first countdown is dropped with 3 of its 5 steps left, and its end callback must not
    // run: no A5 appears. The key goes to 2 because no end has set it back to 0.
    EXPECT_EQ(timer->CreateTimer(2, rec.a(), rec.b()), 2);
    frames(2);
    EXPECT_EQ(rec.log, (Log{"B1", "B0", "A2"}));
    EXPECT_EQ(timer->CreateTimer(1), 1) << "keys start again after an end";
    frames(1);
    EXPECT_EQ(rec.log.size(), 3u) << "absent callbacks are skipped";
}

namespace {

// A session that starts the next one from its end callback, and a step that replaces its own countdown.
struct Chain {
    int ends = 0;
    int replaced = 0;
    // Runs inside the timer's own end handling, so the timer must finish its rewind before this
    // call; doing it afterwards would wipe out the countdown created here.
    void Over()
    {
        if (++ends < 3)
            UpdateTimer::Instance()->CreateTimer(2, engine::Delegate<>(this, &Chain::Over));
    }
    void ReplaceFromStep()
    {
        ++replaced;
        // The replaced callback owns a lambda; it must outlive its own call.
        UpdateTimer::Instance()->CreateTimer(1, engine::Delegate<>([this] { ++ends; }));
    }
};

} // namespace

TEST_F(Countdown, AnEndCallbackMayStartTheNextCountdown)
{
    Chain chain;
    timer->CreateTimer(2, engine::Delegate<>(&chain, &Chain::Over));
    // Three countdowns of 2 steps fill exactly six frames: each new one takes its first step on
    // the frame after the previous end.
    frames(6);
    EXPECT_EQ(chain.ends, 3);
    EXPECT_FALSE(timer->isCountingDown);
}

TEST_F(Countdown, AStepCallbackMayReplaceTheCountdown)
{
    Chain chain;
    timer->CreateTimer(1, {}, engine::Delegate<>([&chain] { chain.ReplaceFromStep(); }));
    // The old step lowers the count to 0, then its callback sets up a new count of 1. If the timer
    // carried on with the old ending after that call, it would run the new end callback in this
    // same frame.
    frames(1);
    EXPECT_EQ(chain.replaced, 1);
    EXPECT_EQ(chain.ends, 0) << "the new countdown of 1 was not ended by the old one's last step";
    frames(1);
    EXPECT_EQ(chain.ends, 1);
}

namespace {

// Runs `action` once, inside the per-frame phase, as the event system runs a button's click.
struct InFrame : engine::Component {
    std::function<void()> action;
    void update() override
    {
        // The exchange empties `action` before running it, so a press happens once, and an action
        // that sets another one does not have it erased.
        if (auto run = std::exchange(action, nullptr))
            run();
    }
};

// true: the presser runs before the timer in a frame (the timer outlives the first session, so every
// later press comes from the older event system); false: the timer is older than the presser.
class CountdownInFrame : public testsupport::WorldFixture, public ::testing::WithParamInterface<bool> {};

} // namespace

TEST_P(CountdownInFrame, ACountdownCreatedOrResumedDuringAFrameTakesItsFirstStepOnTheNextFrame)
{
    // Creating the timer here makes it older than the presser; otherwise the call after the
    // presser creates it. If the presser runs first, the timer's own update still follows in that
    // frame and must not count as a step.
    if (!GetParam())
        UpdateTimer::Instance();
    auto* presser = engine::GameObject::Create("presser")->AddComponent<InFrame>();
    UpdateTimer* timer = UpdateTimer::Instance();
    TickRecorder rec;
    presser->action = [&] { timer->CreateTimer(3, rec.a(), rec.b()); };
    frames(1);
    EXPECT_TRUE(rec.log.empty()) << "no step in the frame of the press";
    frames(1);
    EXPECT_EQ(rec.log, (Log{"B2"}));
    timer->StopTimer();
    frames(2);
    presser->action = [&] { timer->StartTimer(); };
    frames(1);
    EXPECT_EQ(rec.log, (Log{"B2"})) << "no step in the frame of the resume";
    // The resumed count is 2, so these two frames give B1, then B0 together with the end.
    frames(2);
    EXPECT_EQ(rec.log, (Log{"B2", "B1", "B0", "A3"}));
}

INSTANTIATE_TEST_SUITE_P(PressOrder, CountdownInFrame, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "PresserFirst" : "TimerFirst"; });
