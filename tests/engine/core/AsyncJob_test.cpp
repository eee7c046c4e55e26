// Collecting a background job's outcome on the main thread: never in the starting frame, waited for
// on the virtual clock only when it feeds the game, failures delivered as errors, and routines that
// wait on a job.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <new>
#include <thread>

#include "engine/core/AsyncJob.h"
#include "engine/core/GameObject.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Checks when a background job's outcome reaches the main thread and in what form. Most tests
// start a job with runAsync, step the world with frames and then ask isDone. Jobs that must stay
// unfinished block on a gate the test opens later, so the order of events does not depend on the
// worker's speed. Tests that switch to the real clock switch the virtual one back on before they
// end.
class AsyncJobTest : public testsupport::WorldFixture {
protected:
    // Gated jobs must end before the process does: the queue's workers are joined at exit.
    ~AsyncJobTest() override { openGate(); }

    void openGate()
    {
        // A promise can be set only once and a second set_value throws. The flag lets a test open
        // the gate and the destructor call this again.
        if (!gateOpen)
            gate.set_value();
        gateOpen = true;
    }

    // A job that answers `value` once the test opens the gate.
    std::shared_ptr<AsyncJob<int>> gated(int value, JobDelivery delivery = JobDelivery::Deterministic)
    {
        // The lambda holds its own copy of the shared future, so several gated jobs can wait on
        // the one gate.
        return runAsync<int>(
            "the test worker",
            [g = opened, value]() -> Result<int> {
                g.wait();
                return value;
            },
            delivery);
    }

    // Members are initialised in the order they are declared, so gate must stay above opened,
    // which takes its future. get_future works only once per promise, hence the shared copy.
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    bool gateOpen = false;
};

TEST_F(AsyncJobTest, ADoneJobIsStillNotDeliveredInTheFrameThatStartedIt)
{
    auto job = runAsync<int>("the test worker", []() -> Result<int> { return 42; });
    // The worker has finished after this, so the false that follows is due to the frame alone and
    // not to a slow job.
    job->wait();
    EXPECT_FALSE(job->isDone());
    frames(1);
    ASSERT_TRUE(job->isDone());
    EXPECT_FLOAT_EQ(job->progress(), 1.0f);
    EXPECT_EQ(job->result().value(), 42);
}

TEST_F(AsyncJobTest, TheFrameWaitsForTheWorkerOnlyOnTheVirtualClockAndOnlyForGameInput)
{
    struct Case {
        const char* name;
        bool virtualTime;
        JobDelivery delivery;
        bool frameWaits;
    };
    const Case cases[] = {
        {"virtual clock, game input", true, JobDelivery::Deterministic, true},
        {"real clock, game input", false, JobDelivery::Deterministic, false},
        {"virtual clock, machine-dependent", true, JobDelivery::WhenReady, false},
    };
    for (const Case& c : cases) {
        // A promise serves once, so each case has its own.
        std::promise<void> caseGate;
        auto job = runAsync<int>(
            "the test worker",
            [g = caseGate.get_future().share()]() -> Result<int> {
                g.wait();
                return 1;
            },
            c.delivery);
        Application::setVirtualTime(c.virtualTime);
        // The gate is still closed here, so the frame must get through without the job. In the
        // first case it is isDone below that blocks.
        frames(1);
        if (c.frameWaits) {
            // Opened later from another thread: the check blocks until then.
            std::thread opener([&caseGate] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                caseGate.set_value();
            });
            // An EXPECT, because leaving the test before the join would destroy a running thread
            // and end the process. The join also keeps caseGate alive until the opener is done
            // with it.
            EXPECT_TRUE(job->isDone()) << c.name;
            opener.join();
        } else {
            EXPECT_FALSE(job->isDone()) << c.name << ": the check must not block";
            caseGate.set_value();
            job->wait();
            EXPECT_TRUE(job->isDone()) << c.name << ": a finished job is delivered at the next check";
        }
        Application::setVirtualTime(true);
    }
}

TEST_F(AsyncJobTest, JobsFinishInAnyOrderSoAQuickOneDoesNotWaitBehindASlowOne)
{
    Application::setVirtualTime(false);
    auto slow = gated(1);
    auto quick = runAsync<int>("the test worker", []() -> Result<int> { return 2; });
    // Returns only if the quick job can run while the slow one still holds its worker at the gate.
    quick->wait();
    frames(1);
    EXPECT_TRUE(quick->isDone());
    EXPECT_FALSE(slow->isDone());
    openGate();
    slow->wait();
    EXPECT_TRUE(slow->isDone());
    EXPECT_EQ(slow->result().value(), 1);
    Application::setVirtualTime(true);
}

TEST_F(AsyncJobTest, AFailingJobIsAFailedResultNotAnException)
{
    struct Case {
        const char* name;
        std::function<Result<int>()> work;
        std::string error;
    };
    // An error the job returns arrives unchanged, while a thrown exception is caught and put
    // behind the job's name. The thrown int has no what(), hence the fixed wording.
    const Case cases[] = {
        {"an error", []() -> Result<int> { return Error{"no such file"}; }, "no such file"},
        {"out of memory", []() -> Result<int> { throw std::bad_alloc(); }, "the test worker failed: std::bad_alloc"},
        {"not an exception class", []() -> Result<int> { throw 7; }, "the test worker failed: an unknown error"},
    };
    for (const Case& c : cases) {
        auto job = runAsync<int>("the test worker", c.work);
        frames(1);
        ASSERT_TRUE(job->isDone()) << c.name;
        ASSERT_FALSE(job->result()) << c.name;
        EXPECT_EQ(job->result().error(), c.error) << c.name;
    }
}

TEST_F(AsyncJobTest, AJobDroppedByAQueueShuttingDownReportsThat)
{
    JobQueue queue(1, 4);
    std::promise<void> started;
    queue.post([&started, g = opened] {
        started.set_value();
        g.wait();
    });
    // Makes sure the only worker is busy before the second job is posted, so that job must still
    // be queued at shutdown.
    started.get_future().wait();
    auto task = std::make_shared<std::packaged_task<Result<int>()>>([]() -> Result<int> { return 1; });
    AsyncJob<int> job(task->get_future(), "the test worker", JobDelivery::Deterministic);
    queue.post([task] { (*task)(); });
    // Leaves the queue with the last reference. When it drops the job, the packaged task is
    // destroyed unrun and its future ends with a broken promise, which lets job.wait() return.
    task.reset();
    // On a thread of its own, so this one can still open the gate if shutdown has to wait for the
    // running job. The wait comes before openGate: the queued job is given up while the first
    // still runs.
    std::thread stopper([&queue] { queue.shutdown(); });
    job.wait();
    openGate();
    stopper.join();
    ASSERT_FALSE(job.result());
    EXPECT_EQ(job.result().error(), "the test worker was stopped before the job ran");
}

class JobHost : public Component {};

// The job pointer is taken by value, so the coroutine keeps the job alive while suspended. The
// target of got must outlive the routine.
Routine collect(std::shared_ptr<AsyncJob<int>> job, int* got)
{
    co_await WaitFor(job);
    *got = job->result().value();
}

TEST_F(AsyncJobTest, OnTheVirtualClockARoutineResumesInTheFrameAfterTheStartHoweverSlowTheWorker)
{
    auto* host = GameObject::Create("Host")->AddComponent<JobHost>();
    auto job = runAsync<int>("the test worker", []() -> Result<int> {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return 5;
    });
    int got = 0;
    host->StartCoroutine(collect(job, &got));
    EXPECT_EQ(got, 0);
    // The worker sleeps for 30 ms, longer than the test needs to get here, so the value can be
    // there after one frame only if that frame waits for it.
    frames(1);
    EXPECT_EQ(got, 5);
}

} // namespace
