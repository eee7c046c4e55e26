// A small comparable callback with zero or one argument.
//
// Bound to (object, member function) or to a free function, a delegate compares equal to any
// other delegate made for the same target and function, so a listener can be removed with a
// freshly made one. Those forms never allocate. A delegate may also wrap any callable; such a
// delegate owns a shared copy of it and equals only its own copies.
#pragma once

#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Assert.h"

namespace engine {

template <typename... Args> class Delegate {
    static_assert(sizeof...(Args) <= 1, "a delegate takes zero or one argument");

public:
    /// An empty delegate; it must not be called.
    Delegate() = default;

    /// Calls `fn` on `obj`; equals every delegate made from the same object and member function.
    template <typename C, typename Fn>
    requires std::is_member_function_pointer_v<Fn> && std::is_invocable_v<Fn, C*, Args...> Delegate(C* obj, Fn fn)
        : m_stub(&memberStub<C, Fn>), m_target(const_cast<void*>(static_cast<const void*>(obj)))
    {
        store(fn);
    }

    /// Calls a free function; equals every delegate made from the same function.
    Delegate(void (*fn)(Args...)) : m_stub(&freeStub) { store(fn); }

    /// Wraps any other callable (one heap copy); equals only copies of this delegate.
    template <typename F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Delegate>) &&
        std::is_invocable_v<std::decay_t<F>&, Args...> explicit Delegate(F&& callable)
    {
        using Callable = std::decay_t<F>;
        auto owned = std::make_shared<Callable>(std::forward<F>(callable));
        // The copy's address is the identity: unique while any delegate sharing it lives.
        m_target = owned.get();
        m_owner = std::move(owned);
        m_stub = &callableStub<Callable>;
    }

    /// `Delegate<>::bind<&Foo::onWin>(foo)`: the same as `Delegate(foo, &Foo::onWin)`.
    template <auto Fn, typename C> static Delegate bind(C* obj) { return Delegate(obj, Fn); }

    /// True unless default-constructed.
    explicit operator bool() const { return m_stub != nullptr; }

    /// Calls the bound function; the delegate must not be empty.
    void operator()(Args... args) const
    {
        GROVE_ASSERT(m_stub, "calling an empty delegate");
        m_stub(*this, std::forward<Args>(args)...);
    }

    /// Same target and same function.
    friend bool operator==(const Delegate& a, const Delegate& b)
    {
        return a.m_stub == b.m_stub && a.m_target == b.m_target && std::memcmp(a.m_fn, b.m_fn, kFnSize) == 0;
    }

private:
    struct Probe {};
    // Member function pointers are the widest function handles (two words on the Itanium ABI).
    static constexpr std::size_t kFnSize = sizeof(void(Probe::*)());

    using Stub = void (*)(const Delegate&, Args...);

    template <typename Fn> void store(Fn fn)
    {
        static_assert(sizeof(Fn) <= kFnSize && std::is_trivially_copyable_v<Fn>);
        std::memcpy(m_fn, &fn, sizeof(Fn));
    }
    template <typename Fn> Fn load() const
    {
        Fn fn;
        std::memcpy(&fn, m_fn, sizeof(Fn));
        return fn;
    }

    template <typename C, typename Fn> static void memberStub(const Delegate& self, Args... args)
    {
        (static_cast<C*>(self.m_target)->*self.load<Fn>())(std::forward<Args>(args)...);
    }
    static void freeStub(const Delegate& self, Args... args)
    {
        self.load<void (*)(Args...)>()(std::forward<Args>(args)...);
    }
    template <typename Callable> static void callableStub(const Delegate& self, Args... args)
    {
        (*static_cast<Callable*>(self.m_target))(std::forward<Args>(args)...);
    }

    Stub m_stub = nullptr;
    void* m_target = nullptr;
    // Zero-filled beyond the stored handle so equality can compare the bytes.
    unsigned char m_fn[kFnSize] = {};
    std::shared_ptr<void> m_owner;
};

namespace detail {
template <typename Fn> struct MemberFunctionArgs;
template <typename C, typename R, typename... A, bool NoExcept>
struct MemberFunctionArgs<R (C::*)(A...) noexcept(NoExcept)> {
    using DelegateType = Delegate<std::remove_cvref_t<A>...>;
};
template <typename C, typename R, typename... A, bool NoExcept>
struct MemberFunctionArgs<R (C::*)(A...) const noexcept(NoExcept)> {
    using DelegateType = Delegate<std::remove_cvref_t<A>...>;
};
} // namespace detail

/// The delegate type for a member function: its parameter taken by value (`const vec2&` → `vec2`).
template <typename Fn> using MemberDelegate = typename detail::MemberFunctionArgs<Fn>::DelegateType;

/// A delegate whose argument list is taken from the member function: `makeDelegate(this, &Foo::onHit)`.
template <typename C, typename Fn>
requires std::is_member_function_pointer_v<Fn> MemberDelegate<Fn> makeDelegate(C* obj, Fn fn)
{
    return MemberDelegate<Fn>(obj, fn);
}

} // namespace engine
