// The worker pool: order of work, the bound on waiting jobs, failures that are logged rather than
// fatal, and a shutdown that leaves no job half-known.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/JobQueue.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// Posts a job that reports when every job posted before it on a one-worker queue has run.
std::future<void> drained(JobQueue& queue)
{
    // A std::promise can only be moved; holding it by shared_ptr keeps the lambda copyable and the
    // promise alive after this function returns.
    auto done = std::make_shared<std::promise<void>>();
    queue.post([done] { done->set_value(); });
    return done->get_future();
}

TEST(JobQueue, OneWorkerRunsJobsInTheOrderTheyWerePosted)
{
    JobQueue queue(1, 16);
    // Needs no lock: the single worker does the writing, and waiting on the drained future makes
    // its writes visible to this thread.
    std::vector<int> order;
    for (int i = 0; i < 5; ++i)
        queue.post([&order, i] { order.push_back(i); });
    drained(queue).wait();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(JobQueue, AJobThatThrowsIsLoggedAndTheWorkerCarriesOn)
{
    testsupport::LogCapture log;
    JobQueue queue(1, 16);
    bool after = false;
    queue.post([] { throw std::runtime_error("disk on fire"); });
    // An int is no std::exception and has no message to log, yet it must be caught as well; hence
    // two errors below.
    queue.post([] { throw 7; });
    queue.post([&after] { after = true; });
    drained(queue).wait();
    EXPECT_TRUE(after);
    EXPECT_TRUE(log.contains(LogLevel::Error, "a background job failed: disk on fire"));
    EXPECT_EQ(log.count(LogLevel::Error), 2);
}

TEST(JobQueue, APostToAFullQueueWaitsForRoom)
{
    JobQueue queue(1, 1);
    std::promise<void> gate;
    std::promise<void> started;
    queue.post([&started, g = gate.get_future().share()] {
        started.set_value();
        g.wait();
    });
    // Once the job has started it no longer takes up the queue's single waiting place, so the next
    // post fits.
    started.get_future().wait();
    ASSERT_TRUE(queue.post([] {})) << "one job fits behind the running one";
    std::atomic<bool> posted = false;
    std::thread producer([&] {
        queue.post([] {});
        posted = true;
    });
    // Gives the producer time to reach its post. The flag is sampled before the gate opens,
    // because afterwards it may turn true at any moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    bool postedWhileFull = posted;
    gate.set_value();
    producer.join();
    EXPECT_FALSE(postedWhileFull) << "a job was queued past the bound";
    EXPECT_TRUE(posted) << "the waiting post went through once the worker made room";
}

TEST(JobQueue, ShutdownDropsWaitingJobsFinishesTheRunningOneAndRefusesNewOnes)
{
    JobQueue queue(1, 16);
    std::promise<void> gate;
    std::promise<void> started;
    std::atomic<bool> runningFinished = false;
    queue.post([&started, g = gate.get_future().share(), &runningFinished] {
        started.set_value();
        g.wait();
        runningFinished = true;
    });
    started.get_future().wait();

    std::atomic<int> waitingRan = 0;
    auto dropped = std::make_shared<std::promise<void>>();
    std::future<void> droppedSeen = dropped->get_future();
    queue.post([&waitingRan, dropped] { ++waitingRan; });
    queue.post([&waitingRan] { ++waitingRan; });
    // Leaves the queued lambda as the promise's last owner, so destroying that job is what breaks
    // the promise.
    dropped.reset();

    // Needs a thread of its own: shutdown waits for the running job, and that job waits for the
    // gate opened further down.
    std::thread stopper([&] { queue.shutdown(); });
    // The waiting job's promise breaks when shutdown destroys it unrun.
    EXPECT_THROW(droppedSeen.get(), std::future_error);
    // Opened only after the drop has been seen; any earlier and the freed worker might have picked
    // up a waiting job.
    gate.set_value();
    stopper.join();

    EXPECT_TRUE(runningFinished) << "shutdown returned before the running job ended";
    EXPECT_EQ(waitingRan, 0);
    bool ranAfterShutdown = false;
    EXPECT_FALSE(queue.post([&ranAfterShutdown] { ranAfterShutdown = true; }));
    EXPECT_FALSE(ranAfterShutdown);
    queue.shutdown();
}

} // namespace

// Where there are no threads (the browser), a queue of none runs each job inside the post, failures
// logged as a worker's are, and refuses jobs once shut down.
TEST(JobQueue, AQueueOfNoThreadsRunsEachJobAsItIsPosted)
{
    testsupport::LogCapture log;
    JobQueue queue(0, 1);
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(queue.post([&order, i] { order.push_back(i); }));
        EXPECT_EQ(order.size(), std::size_t(i + 1)) << "ran within its post, beyond the queue's capacity";
    }
    EXPECT_TRUE(queue.post([] { throw std::runtime_error("no disk"); }));
    EXPECT_TRUE(log.contains(LogLevel::Error, "a background job failed: no disk"));
    queue.shutdown();
    bool ran = false;
    EXPECT_FALSE(queue.post([&ran] { ran = true; }));
    EXPECT_FALSE(ran);
}
