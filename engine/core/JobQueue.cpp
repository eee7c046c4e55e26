#include "engine/core/JobQueue.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Three workers: a slow device open and a long decode running at once still leave one for small reads.
// A build without threads (the browser's) sets none.
#ifndef GROVE_JOB_THREADS
#define GROVE_JOB_THREADS 3
#endif
constexpr int kSharedThreads = GROVE_JOB_THREADS;

void runJob(const JobQueue::Job& job)
{
    try {
        job();
    } catch (const std::exception& e) {
        Log::error("a background job failed: ", e.what());
    } catch (...) {
        Log::error("a background job failed");
    }
}
constexpr std::size_t kSharedCapacity = 256;

} // namespace

JobQueue::JobQueue(int threads, std::size_t capacity) : m_capacity(capacity), m_inline(threads == 0)
{
    for (int i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { run(); });
}

JobQueue::~JobQueue()
{
    shutdown();
}

JobQueue& JobQueue::shared()
{
    static JobQueue queue(kSharedThreads, kSharedCapacity);
    return queue;
}

bool JobQueue::post(Job job)
{
    if (m_inline) {
        if (m_stopping)
            return false;
        runJob(job);
        return true;
    }
    {
        std::unique_lock lock(m_mutex);
        m_roomFreed.wait(lock, [this] { return m_stopping || m_jobs.size() < m_capacity; });
        if (m_stopping) {
            lock.unlock();
            job = nullptr;
            return false;
        }
        m_jobs.push_back(std::move(job));
    }
    m_jobPosted.notify_one();
    return true;
}

void JobQueue::shutdown()
{
    std::deque<Job> dropped;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping && m_threads.empty())
            return;
        m_stopping = true;
        dropped.swap(m_jobs);
    }
    m_jobPosted.notify_all();
    m_roomFreed.notify_all();
    // Destroyed outside the lock: a dropped job's destructor may wake a waiter that posts again.
    dropped.clear();
    // Must not be reached from a worker thread, which would be joining itself.
    for (std::thread& t : m_threads)
        t.join();
    m_threads.clear();
}

void JobQueue::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_jobPosted.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        m_roomFreed.notify_one();
        runJob(job);
    }
}

} // namespace engine
