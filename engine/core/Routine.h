// Routines: C++20 coroutines hosted by a component and resumed once per frame.
// A routine runs eagerly inside the call that creates it, up to its first co_await.
// Lambda routines must take their data as parameters: captures dangle after the first suspension.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

#include "engine/core/Coroutine.h"

namespace engine {

/// Something a routine can wait on; the engine checks `isDone` once per frame.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool isDone() const = 0;
    /// 0..1; 1 once done.
    virtual float progress() const { return isDone() ? 1.0f : 0.0f; }
};

/// co_await NextFrame{} — resume in the next frame's routine pass.
struct NextFrame {};
/// co_await WaitForSeconds{s} — seconds of game time (scaled by timeScale).
struct WaitForSeconds {
    double seconds;
};
/// co_await WaitForSecondsRealtime{s} — seconds of real time.
struct WaitForSecondsRealtime {
    double seconds;
};
/// co_await WaitUntil{pred} — resume in the first routine pass where pred() is true.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
/// co_await WaitFor{op} — resume once the asynchronous operation is done.
struct WaitFor {
    // A constructor, not aggregate initialisation: g++ 12 mishandles converted temporaries inside
    // an aggregate in a co_await operand (the shared pointer is released twice).
    template <typename Op> explicit WaitFor(std::shared_ptr<Op> op) : operation(std::move(op)) {}
    std::shared_ptr<AsyncOperation> operation;
};

namespace detail {

struct WaitState {
    struct None {};
    struct Frame {
        std::uint64_t afterFrame;
    };
    struct GameTime {
        double until;
    };
    struct RealTime {
        double until;
    };
    std::variant<None, Frame, GameTime, RealTime, std::function<bool()>, std::shared_ptr<AsyncOperation>> wait;
};

double gameTimeNow();
double realTimeNow();
std::uint64_t frameNow();

} // namespace detail

/// The return type of a routine function.
class Routine {
public:
    struct promise_type {
        detail::WaitState state;

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_never initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        coro::suspend_always await_transform(NextFrame);
        coro::suspend_always await_transform(WaitForSeconds w);
        coro::suspend_always await_transform(WaitForSecondsRealtime w);
        coro::suspend_always await_transform(WaitUntil&& w);
        coro::suspend_always await_transform(WaitFor&& w);
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool done() const { return !m_handle || m_handle.done(); }
    /// Gives up ownership of the coroutine frame (to the scheduler).
    Handle release() { return std::exchange(m_handle, {}); }

private:
    explicit Routine(Handle handle) : m_handle(handle) {}
    Handle m_handle;
};

/// Identifies a started routine, for stopping it. Default-constructed: no routine.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

} // namespace engine
