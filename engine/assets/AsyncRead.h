// Work done on the asset worker thread (file reads and decoding) and delivered on the main thread.
// A read is never done in the frame that started it, so an asynchronous request always completes in
// a later frame; on the virtual clock the frame that checks it waits for the worker, so runs repeat.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Result.h"
#include "engine/core/Routine.h"

namespace engine {

namespace detail {
/// Queues `job` for the asset worker threads (jobs start in order, and may finish in any order).
void postAssetJob(std::function<void()> job);
/// True when a read started at `startFrame` may be delivered now.
bool assetReadDeliverable(std::uint64_t startFrame);
} // namespace detail

template <typename T> class AsyncRead : public AsyncOperation {
public:
    explicit AsyncRead(std::future<Result<T>> future)
        : m_future(std::move(future))
        , m_startFrame(detail::frameNow())
    {
    }

    bool isDone() const override
    {
        if (m_result)
            return true;
        if (!detail::assetReadDeliverable(m_startFrame))
            return false;
        if (Application::virtualTime())
            m_future.wait();
        return m_future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

    /// The outcome; only once isDone() is true (waits for the worker otherwise). Work that threw (a
    /// decoder out of memory) is a failed read, so no exception crosses into the frame loop.
    Result<T>& result()
    {
        if (!m_result) {
            try {
                m_result.emplace(m_future.get());
            } catch (const std::exception& e) {
                m_result.emplace(Error{std::string("the asset worker failed: ") + e.what()});
            }
        }
        return *m_result;
    }

private:
    std::future<Result<T>> m_future;
    std::uint64_t m_startFrame;
    std::optional<Result<T>> m_result;
};

/// Runs `work` on the asset worker thread. `work` must own its data (copies, shared pointers).
template <typename T> std::shared_ptr<AsyncRead<T>> runOnAssetWorker(std::function<Result<T>()> work)
{
    auto task = std::make_shared<std::packaged_task<Result<T>()>>(std::move(work));
    auto read = std::make_shared<AsyncRead<T>>(task->get_future());
    detail::postAssetJob([task] { (*task)(); });
    return read;
}

} // namespace engine
