#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

// A clock the test moves by hand; sleeping jumps to the deadline and is recorded.
class ManualClock : public Clock {
public:
    double t = 0.0;
    int sleeps = 0;
    double now() const override { return t; }
    void sleepUntil(double until) override
    {
        ++sleeps;
        if (until > t)
            t = until;
    }
};

} // namespace

TEST(FramePacer, VirtualClockAdvancesExactlyOneIntervalPerFrame)
{
    VirtualClock clock;
    FramePacer pacer(clock);
    double total = 0.0;
    for (int i = 0; i < 24; ++i) {
        double dt = pacer.waitNextFrame(24);
        EXPECT_NEAR(dt, 1.0 / 24, 1e-12);
        total += dt;
    }
    EXPECT_NEAR(total, 1.0, 1e-9);
    // The first frame is due at once, so the 24th comes 23 intervals in.
    EXPECT_NEAR(clock.now(), 23.0 / 24, 1e-9);
}

TEST(FramePacer, TheFirstFrameDoesNotWait)
{
    ManualClock clock;
    clock.t = 5.0;
    FramePacer pacer(clock);
    clock.t += 0.5; // loading the first scene
    EXPECT_DOUBLE_EQ(pacer.waitNextFrame(24), 1.0 / 24) << "the load is not game time";
    EXPECT_EQ(clock.t, 5.5);
    pacer.waitNextFrame(24);
    EXPECT_NEAR(clock.t, 5.5 + 1.0 / 24, 1e-12) << "the schedule starts at the first frame";
}

TEST(FramePacer, DeadlinesAreAbsoluteSoLateFramesDoNotAccumulateDrift)
{
    ManualClock clock;
    FramePacer pacer(clock);
    for (int i = 0; i < 100; ++i) {
        pacer.waitNextFrame(10);
        clock.t += 0.03; // each frame's work makes us late for the next sleep
    }
    // Frame 101's deadline is 10 s (the first was due at 0) whatever the work took.
    double before = clock.t;
    pacer.waitNextFrame(10);
    EXPECT_NEAR(clock.t, 10.0, 1e-9);
    EXPECT_GT(clock.t, before);
}

TEST(FramePacer, LongStallIsClampedAndStartsAFreshSchedule)
{
    ManualClock clock;
    FramePacer pacer(clock);
    pacer.waitNextFrame(24);
    clock.t += 3600.0; // the app was suspended for an hour
    double dt = pacer.waitNextFrame(24);
    EXPECT_DOUBLE_EQ(dt, FramePacer::maxStep(24));
    // No burst of catch-up frames: the next frame waits a whole interval again.
    double before = clock.t;
    pacer.waitNextFrame(24);
    EXPECT_NEAR(clock.t - before, 1.0 / 24, 1e-9);
}

TEST(FramePacer, MaxStepIsNeverShorterThanOneFrame)
{
    EXPECT_GE(FramePacer::maxStep(1), 1.0);
    EXPECT_GE(FramePacer::maxStep(24), 1.0 / 24);
    EXPECT_GT(FramePacer::maxStep(0), 0.0);
}

TEST(FramePacer, ChangingTheRateRebasesOnTheLastFrame)
{
    VirtualClock clock;
    FramePacer pacer(clock);
    for (int i = 0; i < 5; ++i)
        pacer.waitNextFrame(24);
    double t = clock.now();
    EXPECT_NEAR(pacer.waitNextFrame(1), 1.0, 1e-12);
    EXPECT_NEAR(clock.now(), t + 1.0, 1e-12);
}

TEST(Random, SeedMakesTheSequenceRepeatable)
{
    Random::InitState(42);
    int a[5];
    for (int& x : a)
        x = Random::Range(0, 1000);
    Random::InitState(42);
    for (int x : a)
        EXPECT_EQ(Random::Range(0, 1000), x);
}

TEST(Random, IntegerRangeExcludesItsMaximumAndFloatRangeIncludesBoth)
{
    Random::InitState(7);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(3, 6);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 6);
        sawLow |= v == 3;
        float f = Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLow);
    EXPECT_EQ(Random::Range(5, 5), 5);
}
