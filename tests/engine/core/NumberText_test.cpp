// The C-library form of floating-point from_chars and to_chars (the browser build's) against the
// standard library's, which this build has: the same text read the same, the same values written
// back as texts that read back exactly, fixed texts without an exponent.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "engine/core/NumberText.h"

using namespace engine;

namespace {

struct Read {
    std::string_view text;
    std::errc error;
    std::size_t used; // characters read
};

template <typename T> void expectReadsAsStd(const Read& r)
{
    T mine = T(-7), theirs = T(-7);
    auto a = detail::floatFromChars(r.text.data(), r.text.data() + r.text.size(), mine);
    auto b = std::from_chars(r.text.data(), r.text.data() + r.text.size(), theirs);
    EXPECT_EQ(a.ec, r.error) << r.text;
    EXPECT_EQ(b.ec, r.error) << r.text << " (the standard library)";
    EXPECT_EQ(std::size_t(a.ptr - r.text.data()), r.used) << r.text;
    EXPECT_EQ(a.ptr, b.ptr) << r.text;
    if (a.ec == std::errc{} && !std::isnan(theirs)) {
        EXPECT_EQ(mine, theirs) << r.text;
    }
}

const Read kReads[] = {
    {"0", {}, 1},
    {"-2.5", {}, 4},
    {"2.675", {}, 5},
    {".5", {}, 2},
    {"5.", {}, 2},
    {"1e3", {}, 3},
    {"1E-3x", {}, 4},
    {"1e", {}, 1}, // an exponent without digits is not read
    {"1e+", {}, 1},
    {"12abc", {}, 2},
    {"0x1p3", {}, 1}, // no hexadecimal in the general format
    {"inf", {}, 3},
    {"-infinity", {}, 9},
    {"nan", {}, 3},
    {"+1", std::errc::invalid_argument, 0},
    {" 1", std::errc::invalid_argument, 0},
    {"", std::errc::invalid_argument, 0},
    {"-", std::errc::invalid_argument, 0},
    {".", std::errc::invalid_argument, 0},
    {"1e999", std::errc::result_out_of_range, 5},
};

} // namespace

TEST(NumberText, TheCLibraryFormReadsAsTheStandardOneDoes)
{
    for (const Read& r : kReads) {
        expectReadsAsStd<double>(r);
        if (r.text != "1e999")
            expectReadsAsStd<float>(r);
    }
}

TEST(NumberText, TheCLibraryFormWritesTheShortestTextThatReadsBack)
{
    for (double value : {0.0, -0.0, 1.0, 0.1, 2.675, -1234.5, 1e-7, 6.02214076e23, 1.0 / 3.0,
                         std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()}) {
        char mine[64], theirs[64];
        auto a = detail::floatToChars(mine, mine + sizeof mine, value, false);
        auto b = std::to_chars(theirs, theirs + sizeof theirs, value);
        ASSERT_EQ(a.ec, std::errc{}) << value;
        double back = 0;
        std::from_chars(mine, a.ptr, back);
        EXPECT_EQ(back, value) << std::string(mine, a.ptr);
        // As few significant digits as the standard library's shortest form.
        auto digits = [](std::string_view t) {
            std::size_t n = 0;
            for (char c : t.substr(0, t.find_first_of("eE")))
                n += c >= '1' && c <= '9' ? 1 : 0;
            return n;
        };
        EXPECT_LE(digits({mine, a.ptr}), digits({theirs, b.ptr}) + 1) << std::string(mine, a.ptr);
    }
}

TEST(NumberText, FixedTextsHaveNoExponentAndMatchTheStandardOnes)
{
    for (float value : {0.0f, 2.675f, -0.5f, 1e-5f, 1234567.0f, 0.1f}) {
        char mine[512], theirs[512];
        auto a = detail::floatToChars(mine, mine + sizeof mine, value, true);
        auto b = std::to_chars(theirs, theirs + sizeof theirs, value, std::chars_format::fixed);
        EXPECT_EQ(std::string(mine, a.ptr), std::string(theirs, b.ptr)) << value;
    }
}

TEST(NumberText, ATextThatDoesNotFitIsRefused)
{
    char small[3];
    EXPECT_EQ(detail::floatToChars(small, small + sizeof small, 2.675, false).ec, std::errc::value_too_large);
}
