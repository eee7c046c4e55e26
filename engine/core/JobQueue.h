// Work done off the main thread: file reads, decoding, opening a device. A few worker threads take
// jobs in the order they were posted (and may finish them in any order, so a small read does not wait
// behind a long decode). The queue is bounded: a producer that outruns the workers waits for room
// rather than growing memory without limit. Shutting down drops the jobs not started yet and waits
// for the running ones, so no worker outlives the queue. A queue of no threads runs each job as it is
// posted, inside the frame that posts it (where there are no threads); its outcome still arrives in a
// later frame, as AsyncJob delivers it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class JobQueue {
public:
    using Job = std::function<void()>;

    JobQueue(int threads, std::size_t capacity);
    ~JobQueue();
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

    /// The process's queue, started at first use; the program shuts it down before it exits.
    static JobQueue& shared();

    /// Queues `job`, waiting while the queue is full. After shutdown the job is destroyed unrun and
    /// the call returns false. A job that throws is logged; it never ends the worker.
    bool post(Job job);
    /// Drops the jobs not started yet (destroying them, so whoever waits on one hears it was abandoned)
    /// and waits for the running ones to finish. Later calls do nothing.
    void shutdown();

private:
    void run();

    const std::size_t m_capacity;
    const bool m_inline;
    std::mutex m_mutex;
    std::condition_variable m_jobPosted;
    std::condition_variable m_roomFreed;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace engine
