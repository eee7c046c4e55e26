// A job on the shared queue whose outcome the main thread collects: a routine can co_await it, a
// system can poll it each frame. An outcome is never taken in the frame that started the job, so
// it always arrives in a later frame; on the virtual clock the frame that checks a job waits for the
// worker, so a run repeats exactly, while on the real clock a check never blocks the frame.
#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/JobQueue.h"
#include "engine/core/Result.h"
#include "engine/core/Routine.h"

namespace engine {

enum class JobDelivery {
    /// The outcome feeds the game: on the virtual clock the checking frame waits for it.
    Deterministic,
    /// The outcome depends on the machine (a sound server answering): no frame ever waits for it.
    WhenReady,
};

namespace detail {
/// The message for a job that threw or was dropped by a shutting-down queue.
std::string jobFailure(const std::string& worker, std::exception_ptr failure);
} // namespace detail

template <typename T> class AsyncJob : public AsyncOperation {
public:
    AsyncJob(std::future<Result<T>> future, std::string worker, JobDelivery delivery)
        : m_future(std::move(future)), m_worker(std::move(worker)), m_delivery(delivery),
          m_startFrame(detail::frameNow())
    {
    }

    bool isDone() const override
    {
        if (m_result)
            return true;
        if (detail::frameNow() == m_startFrame)
            return false;
        if (m_delivery == JobDelivery::Deterministic && Application::virtualTime())
            m_future.wait();
        return m_future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

    /// The outcome (waits for the worker when it is not done yet). A job that threw, or that the
    /// queue dropped while shutting down, is a failure, so no exception crosses into the frame loop.
    Result<T>& result()
    {
        if (!m_result) {
            try {
                m_result.emplace(m_future.get());
            } catch (...) {
                m_result.emplace(Error{detail::jobFailure(m_worker, std::current_exception())});
            }
        }
        return *m_result;
    }

    /// Waits until the job has run or been dropped (before forgetting it).
    void wait() const
    {
        if (!m_result)
            m_future.wait();
    }

private:
    std::future<Result<T>> m_future;
    std::string m_worker;
    JobDelivery m_delivery;
    std::uint64_t m_startFrame;
    std::optional<Result<T>> m_result;
};

/// Runs `work` on the shared job queue; `worker` names it in failure messages ("the asset worker").
/// `work` must own its data (copies, shared pointers): it runs while the caller goes on.
template <typename T>
std::shared_ptr<AsyncJob<T>> runAsync(std::string worker, std::function<Result<T>()> work,
                                      JobDelivery delivery = JobDelivery::Deterministic)
{
    auto task = std::make_shared<std::packaged_task<Result<T>()>>(std::move(work));
    auto job = std::make_shared<AsyncJob<T>>(task->get_future(), std::move(worker), delivery);
    JobQueue::shared().post([task] { (*task)(); });
    return job;
}

} // namespace engine
