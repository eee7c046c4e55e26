/*
 * Turns each co_await in a routine into a recorded wait condition. The await_transform overloads
 * store it in the promise's state.wait and always suspend, so whoever resumes the routine can read
 * what it waits for. Routine itself owns the coroutine frame until release() hands it on.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace detail {

double gameTimeNow()
{
    return World::get().time().time;
}
double realTimeNow()
{
    return World::get().time().realtime;
}
std::uint64_t frameNow()
{
    return World::get().time().frameCount;
}

} // namespace detail

void Routine::promise_type::unhandled_exception()
{
    // A routine's failure must not unwind through the frame loop: report it and let the routine end.
    try {
        // Rethrowing works here because the coroutine machinery calls this function from inside
        // its own catch handler.
        throw;
    } catch (const std::exception& e) {
        Log::error("routine ended by an exception: ", e.what());
    } catch (...) {
        Log::error("routine ended by an unknown exception");
    }
}

coro::suspend_always Routine::promise_type::await_transform(NextFrame)
{
    state.wait = detail::WaitState::Frame{detail::frameNow()};
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitForSeconds w)
{
    // The stored value is a deadline: waiting 1.5 seconds at game time 12.0 records 13.5.
    state.wait = detail::WaitState::GameTime{detail::gameTimeNow() + w.seconds};
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w)
{
    state.wait = detail::WaitState::RealTime{detail::realTimeNow() + w.seconds};
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitUntil&& w)
{
    state.wait = std::move(w.predicate);
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitFor&& w)
{
    state.wait = std::move(w.operation);
    return {};
}

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other) {
        if (m_handle)
            m_handle.destroy();
        // The exchange leaves other empty, so only one Routine destroys the frame.
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Routine::~Routine()
{
    if (m_handle)
        m_handle.destroy();
}

} // namespace engine
