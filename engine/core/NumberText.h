// std::from_chars and std::to_chars for any number type. A standard library without their
// floating-point forms (the browser build's libc++ 13) gets them here from the C library: the same
// grammar read (no '+', no spaces, no hexadecimal, "inf" and "nan" as words) and the shortest text
// that reads back as the same value written.
#pragma once

#include <charconv>
#include <concepts>
#include <system_error>
#include <type_traits>

namespace engine {

namespace detail {
std::from_chars_result floatFromChars(const char* first, const char* last, double& out);
std::from_chars_result floatFromChars(const char* first, const char* last, float& out);
std::to_chars_result floatToChars(char* first, char* last, double value, bool fixed);
std::to_chars_result floatToChars(char* first, char* last, float value, bool fixed);
} // namespace detail

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
inline constexpr bool kStdFloatChars = true;
#else
inline constexpr bool kStdFloatChars = false;
#endif

template <typename T> std::from_chars_result numberFromChars(const char* first, const char* last, T& out)
{
    if constexpr (std::is_floating_point_v<T> && !kStdFloatChars)
        return detail::floatFromChars(first, last, out);
    else
        return std::from_chars(first, last, out);
}

template <typename T> std::to_chars_result numberToChars(char* first, char* last, T value)
{
    if constexpr (std::is_floating_point_v<T> && !kStdFloatChars)
        return detail::floatToChars(first, last, value, false);
    else
        return std::to_chars(first, last, value);
}

/// The shortest fixed-point text (no exponent) that reads back as `value`.
template <std::floating_point T> std::to_chars_result fixedToChars(char* first, char* last, T value)
{
    if constexpr (!kStdFloatChars)
        return detail::floatToChars(first, last, value, true);
    else
        return std::to_chars(first, last, value, std::chars_format::fixed);
}

} // namespace engine
