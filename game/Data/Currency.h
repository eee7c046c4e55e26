// Arithmetic on currencies, earnings, prices and stats that stops at the type's limits instead of
// wrapping: a balance near the top of its range stays there, it never turns negative, and a price
// that grows with the level never falls back to a few coins.
#pragma once

#include <concepts>
#include <limits>

namespace Currency {

/// `amount` + `change`, held within T's range.
template <std::signed_integral T> T Add(T amount, T change)
{
    T sum;
    if (!__builtin_add_overflow(amount, change, &sum))
        return sum;
    return change > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

/// `amount` − `price`, held within T's range.
template <std::signed_integral T> T Subtract(T amount, T price)
{
    T difference;
    if (!__builtin_sub_overflow(amount, price, &difference))
        return difference;
    return price < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

/// `amount` × `factor`, held within T's range.
template <std::signed_integral T> T Multiply(T amount, T factor)
{
    T product;
    if (!__builtin_mul_overflow(amount, factor, &product))
        return product;
    return (amount < 0) == (factor < 0) ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

} // namespace Currency
