/*
 * Converts floating-point numbers to and from text through the C library, reporting in the
 * from_chars and to_chars form. Reading first measures how much of the input is a number and
 * converts a copy of only that part, so strtod never meets the '+', spaces or hexadecimal it would
 * accept. Writing tries more and more digits until the text reads back as the same value.
 */
#include "engine/core/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include <strings.h>

namespace engine::detail {
namespace {

bool isDigit(char c)
{
    // Unlike std::isdigit, this ignores the locale and is defined for negative char values.
    return c >= '0' && c <= '9';
}

// The length of the decimal number from_chars would read at `first` (0: none): an optional '-',
// digits with at most one point, and an exponent only when digits follow its 'e'.
std::size_t decimalLength(const char* first, const char* last)
{
    const char* p = first;
    if (p < last && *p == '-')
        ++p;
    const char* digits = p;
    bool any = false;
    while (p < last && isDigit(*p))
        ++p, any = true;
    if (p < last && *p == '.') {
        ++p;
        while (p < last && isDigit(*p))
            ++p, any = true;
    }
    if (!any) {
        // The words for infinity and not-a-number.
        for (const char* word : {"infinity", "inf", "nan"}) {
            // "infinity" comes before "inf" so the whole word is consumed; the sign counts too, so
            // "-inf" gives 4.
            std::size_t n = std::strlen(word);
            if (std::size_t(last - digits) >= n && strncasecmp(digits, word, n) == 0)
                return std::size_t(digits + n - first);
        }
        return 0;
    }
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* e = p + 1;
        if (e < last && (*e == '+' || *e == '-'))
            ++e;
        // For "2em" `p` stays before the 'e' and the length is 1.
        if (e < last && isDigit(*e)) {
            p = e;
            while (p < last && isDigit(*p))
                ++p;
        }
    }
    return std::size_t(p - first);
}

template <typename T> std::from_chars_result read(const char* first, const char* last, T& out)
{
    std::size_t n = decimalLength(first, last);
    if (n == 0)
        return {first, std::errc::invalid_argument};
    // strtod reads a terminated string; the C locale is never changed here, so '.' is the point.
    std::string text(first, n);
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an old ERANGE would be taken for
    // this call's.
    errno = 0;
    T value;
    if constexpr (std::is_same_v<T, float>)
        value = std::strtof(text.c_str(), &end);
    else
        value = std::strtod(text.c_str(), &end);
    // ERANGE may also mean a result too small, which is stored as it is. "1e999" is refused with
    // `out` untouched.
    if (errno == ERANGE && std::isinf(value))
        return {first + n, std::errc::result_out_of_range};
    out = value;
    return {first + n, std::errc{}};
}

template <typename T> std::to_chars_result write(char* first, char* last, T value, bool fixed)
{
    char buffer[512];
    int length = 0;
    if (!std::isfinite(value)) {
        length =
            std::snprintf(buffer, sizeof buffer, "%s",
                          std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan") : (value < 0 ? "-inf" : "inf"));
    } else {
        // The fewest digits that read back as the same value.
        int most = fixed ? 400 : std::numeric_limits<T>::max_digits10;
        // For 0.25, one digit gives "0.2", which reads back differently, and two give "0.25".
        // Fixed text counts decimals instead: the smallest double needs 324, within the cap and
        // the buffer.
        for (int digits = fixed ? 0 : 1; digits <= most; ++digits) {
            length = std::snprintf(buffer, sizeof buffer, fixed ? "%.*f" : "%.*g", digits, double(value));
            // Compared in T's own precision, so 0.1f stops at "0.1".
            T back;
            if constexpr (std::is_same_v<T, float>)
                back = std::strtof(buffer, nullptr);
            else
                back = std::strtod(buffer, nullptr);
            if (back == value)
                break;
        }
    }
    // The text gets no terminator, and when it does not fit nothing is written.
    if (length < 0 || length > last - first)
        return {last, std::errc::value_too_large};
    std::memcpy(first, buffer, std::size_t(length));
    return {first + length, std::errc{}};
}

} // namespace

std::from_chars_result floatFromChars(const char* first, const char* last, double& out)
{
    return read(first, last, out);
}
std::from_chars_result floatFromChars(const char* first, const char* last, float& out)
{
    return read(first, last, out);
}
std::to_chars_result floatToChars(char* first, char* last, double value, bool fixed)
{
    return write(first, last, value, fixed);
}
std::to_chars_result floatToChars(char* first, char* last, float value, bool fixed)
{
    return write(first, last, value, fixed);
}

} // namespace engine::detail
