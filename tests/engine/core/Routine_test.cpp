/*
 * Starts coroutines on a Host component, steps the world frame by frame, and checks when each one
 * resumes, how it is stopped and when the world drops it. The routines report through pointers to
 * vectors and counters on the test's stack, so those must outlive the last step. The fixture sets
 * 10 frames a second, which makes one frame 0.1 s of real time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class Host : public Component {};

class FlagOperation : public AsyncOperation {
public:
    bool done = false;
    bool isDone() const override { return done; }
};

// Routines record their steps by frame number.
Routine stepEveryFrame(std::vector<std::uint64_t>* steps, int count)
{
    // A count of 2 records frames 0 and 1 here and frame 2 after the loop: count + 1 entries, one
    // per frame.
    for (int i = 0; i < count; ++i) {
        steps->push_back(Time::frameCount());
        co_await NextFrame{};
    }
    steps->push_back(Time::frameCount());
}

Routine afterGameSeconds(std::vector<double>* at, double seconds)
{
    co_await WaitForSeconds{seconds};
    at->push_back(Time::time());
}

Routine afterRealSeconds(std::vector<double>* at, double seconds)
{
    co_await WaitForSecondsRealtime{seconds};
    at->push_back(Time::realtimeSinceStartup());
}

Routine untilFlag(bool* flag, int* resumed)
{
    co_await WaitUntil{[flag] { return *flag; }};
    ++*resumed;
}

Routine untilDone(std::shared_ptr<FlagOperation> op, int* resumed)
{
    co_await WaitFor{op};
    ++*resumed;
}

class RoutineTest : public testsupport::WorldFixture {
protected:
    RoutineTest() { Time::setTargetFrameRate(10); }
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
};

} // namespace

TEST_F(RoutineTest, FirstStepRunsInsideTheStartingCall)
{
    std::vector<std::uint64_t> steps;
    host->StartCoroutine(stepEveryFrame(&steps, 2));
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0], 0u);
    frames(1);
    frames(1);
    EXPECT_EQ(steps, (std::vector<std::uint64_t>{0, 1, 2}));
    EXPECT_EQ(world().routineCount(), 0u) << "a finished routine is gone";
}

TEST_F(RoutineTest, WaitsForGameTimeScaledByTimeScale)
{
    std::vector<double> at;
    Time::setTimeScale(0.5f);
    host->StartCoroutine(afterGameSeconds(&at, 1.0));
    // At half speed a frame adds 0.05 s of game time, so 19 frames reach 0.95 s and the wait must
    // still hold.
    frames(19);
    EXPECT_TRUE(at.empty());
    frames(1); // 20 frames of 0.1 s real = 1 s of game time
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0], 1.0, 1e-6);
}

TEST_F(RoutineTest, WaitsForRealTimeIgnoringTimeScale)
{
    std::vector<double> at;
    Time::setTimeScale(0.0f);
    host->StartCoroutine(afterRealSeconds(&at, 0.5));
    // Game time stands still at scale 0; four frames are 0.4 s of real time, and the fifth reaches
    // the 0.5 s.
    frames(4);
    EXPECT_TRUE(at.empty());
    frames(1);
    EXPECT_EQ(at.size(), 1u);
}

TEST_F(RoutineTest, WaitsForAConditionAndAnAsyncOperation)
{
    bool flag = false;
    int resumed = 0;
    auto op = std::make_shared<FlagOperation>();
    host->StartCoroutine(untilFlag(&flag, &resumed));
    host->StartCoroutine(untilDone(op, &resumed));
    frames(3);
    EXPECT_EQ(resumed, 0);
    flag = true;
    op->done = true;
    frames(1);
    EXPECT_EQ(resumed, 2);
}

TEST_F(RoutineTest, StopByHandleAndStopAll)
{
    std::vector<std::uint64_t> a, b, c;
    RoutineHandle ha = host->StartCoroutine(stepEveryFrame(&a, 10));
    host->StartCoroutine(stepEveryFrame(&b, 10));
    auto* other = GameObject::Create("Other")->AddComponent<Host>();
    other->StartCoroutine(stepEveryFrame(&c, 10));
    // Each routine now has two entries: one from its starting call and one from this frame.
    frames(1);
    host->StopCoroutine(ha);
    frames(1);
    EXPECT_EQ(a.size(), 2u);
    EXPECT_EQ(b.size(), 3u);
    host->StopAllCoroutines();
    frames(2);
    EXPECT_EQ(b.size(), 3u);
    // One entry from the start plus one for each of the four frames.
    EXPECT_EQ(c.size(), 5u) << "another host's routines go on";
}

TEST_F(RoutineTest, RoutinesEndWithTheirHost)
{
    std::vector<std::uint64_t> steps;
    host->StartCoroutine(stepEveryFrame(&steps, 10));
    Object::Destroy(host->gameObject());
    frames(3);
    EXPECT_EQ(steps.size(), 2u) << "it ran in the frame of the destroy, which takes effect at its end";
    EXPECT_EQ(world().routineCount(), 0u);
}

namespace {

Routine stopsItself(Host* host, RoutineHandle* self, int* steps)
{
    ++*steps;
    co_await NextFrame{};
    ++*steps;
    // A plain call cannot suspend its caller, so the body runs on to the next co_await and is not
    // resumed from there.
    host->StopCoroutine(*self);
    co_await NextFrame{};
    ++*steps; // never reached
}

Routine finishesAtOnce(int* ran)
{
    ++*ran;
    co_return;
}

} // namespace

TEST_F(RoutineTest, ARoutineMayStopItself)
{
    RoutineHandle self;
    int steps = 0;
    // The first step runs before self is assigned, so the routine may read the handle only after
    // its first wait.
    self = host->StartCoroutine(stopsItself(host, &self, &steps));
    frames(3);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(world().routineCount(), 0u);
}

TEST_F(RoutineTest, ARoutineWithoutWaitsFinishesInTheCall)
{
    int ran = 0;
    RoutineHandle h = host->StartCoroutine(finishesAtOnce(&ran));
    EXPECT_EQ(ran, 1);
    // The routine has ended by the time the call returns, so the handle it gives back tests false.
    EXPECT_FALSE(h);
    EXPECT_EQ(world().routineCount(), 0u);
}
