#include "engine/assets/AsyncRead.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/Application.h"

namespace engine::detail {
namespace {

// Reads run on a few threads, so a small read (a panel's template) does not wait behind a long decode
// (the music); each read is independent and delivers through its own future.
class AssetWorker {
public:
    static constexpr int kThreads = 2;

    AssetWorker()
    {
        for (int i = 0; i < kThreads; ++i)
            std::thread([this] { run(); }).detach();
    }

    void post(std::function<void()> job)
    {
        {
            std::lock_guard lock(m_mutex);
            m_jobs.push_back(std::move(job));
        }
        m_wake.notify_one();
    }

private:
    void run()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return !m_jobs.empty(); });
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            job();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
};

} // namespace

void postAssetJob(std::function<void()> job)
{
    // Never destroyed and its threads detached: a read may be in flight when the process exits.
    static AssetWorker* worker = new AssetWorker;
    worker->post(std::move(job));
}

bool assetReadDeliverable(std::uint64_t startFrame)
{
    return frameNow() != startFrame;
}

} // namespace engine::detail
