/*
 * Pins the exact text or list that the formatting and splitting helpers return, mostly through
 * tables of input and expected output. The formatting tests cover durations, large amounts with
 * units, padded integers and rounded decimals. The splitting tests go from plain pieces to
 * integers and then to two-level pairs handed to a callback, gathered here by two small
 * collectors. Where a bad argument or piece should be reported, a log capture is set up before the
 * call and its errors are counted or searched for the offending text.
 */
#include "game/Framework/Util/TextUtil.h"

#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/LogCapture.h"

using engine::LogLevel;
using testsupport::LogCapture;

namespace {

using StrPairs = std::vector<std::pair<std::string, std::string>>;
using IntPairs = std::vector<std::pair<int32_t, int32_t>>;

// Returns the pairs in the order the callback received them. An empty result means the callback
// never ran.
StrPairs collectTwice(const std::string& text, int32_t typeOne, int32_t typeTwo)
{
    StrPairs calls;
    TextUtil::SplitStrTwice(text, typeOne, typeTwo,
                            [&](const std::string& a, const std::string& b) { calls.emplace_back(a, b); });
    return calls;
}

IntPairs collectIntTwice(const std::string& text, int32_t typeOne, int32_t typeTwo)
{
    IntPairs calls;
    TextUtil::SplitStrToIntArrTwice(text, typeOne, typeTwo, [&](int32_t a, int32_t b) { calls.emplace_back(a, b); });
    return calls;
}

} // namespace

TEST(TextUtilSecondToHMS, ApplicationFlagsHideLeadingZeroUnitsOnly)
{
    // Negative input counts as 0. Hours are the largest unit and do not wrap into days: 90061 is
    // 25 * 3600 + 60 + 1. Once a unit is shown, the smaller ones stay even when they are zero, as
    // 3600 shows.
    const struct {
        int32_t s;
        const char* expected;
    } cases[] = {
        {0, "0秒"},
        {-1, "0秒"},
        {INT_MIN, "0秒"},
        {59, "59秒"},
        {60, "1分0秒"},
        {61, "1分1秒"},
        {1500, "25分0秒"},
        {3599, "59分59秒"},
        {3600, "1时0分0秒"},
        {3601, "1时0分1秒"},
        {90061, "25时1分1秒"},
        {360000, "100时0分0秒"},
        {INT_MAX, "596523时14分7秒"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(TextUtil::SecondToHMS(c.s, true), c.expected);
    }
}

TEST(TextUtilSecondToHMS, FlagCombinations)
{
    // With egZero off, all three units are written. With isKeepLen on, each number is padded to
    // two digits.
    const struct {
        int32_t s;
        bool egZero;
        bool isKeepLen;
        const char* expected;
    } cases[] = {
        {59, false, false, "0时0分59秒"},
        {0, false, false, "0时0分0秒"},
        {60, true, true, "01分00秒"},
        {90061, true, true, "25时01分01秒"},
        {5, true, true, "05秒"},
        {0, false, true, "00时00分00秒"},
        // The fallback "0" is never padded.
        {0, true, true, "0秒"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(TextUtil::SecondToHMS(c.s, c.egZero, c.isKeepLen), c.expected);
    }
}

TEST(TextUtilSecondToHMS, UsesTheGivenUnitTexts)
{
    EXPECT_EQ(TextUtil::SecondToHMS(3661, true, false, "h", "m", "s"), "1h1m1s");
    EXPECT_EQ(TextUtil::SecondToHMS(0, true, false, "h", "m", "s"), "0s");
}

TEST(TextUtilSecondToHMS, ClockStyle)
{
    // The clock form pads to two digits without being asked. Hiding leading zero units shortens 60
    // to "01:00", but a total of zero becomes a single "0".
    const struct {
        int32_t s;
        bool egZero;
        const char* expected;
    } cases[] = {
        {59, false, "00:00:59"}, {0, false, "00:00:00"},   {60, true, "01:00"},
        {0, true, "0"},          {3661, true, "01:01:01"}, {359999, true, "99:59:59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(TextUtil::SecondToHMS2(c.s, c.egZero), c.expected);
    }
}

TEST(TextUtilSecondToHMS, ResultsDoNotShareTheBuffer)
{
    // All three results are held until the last call is done. If they pointed into one shared
    // buffer, the shorter later texts would have overwritten the first.
    const std::string longText = TextUtil::SecondToHMS(90061, false, true, " hours ", " minutes ", " seconds");
    const std::string amount = TextUtil::GetBigDataToString(123456);
    const std::string shortText = TextUtil::SecondToHMS(5, true);
    EXPECT_EQ(longText, "25 hours 01 minutes 01 seconds");
    EXPECT_EQ(amount, "12万3千");
    EXPECT_EQ(shortText, "5秒");
}

TEST(TextUtilBigData, IntAmounts)
{
    // The amount is cut down to a unit plus one digit of the remainder, never rounded: 123456 is
    // 12 units of 10000 with 3456 left, which gives 3. A remainder digit of 0 is dropped, so 10999
    // reads like 10000. Exactly 100000000 still uses the smaller unit and the next number up uses
    // the larger. Negative amounts are written as plain digits.
    const struct {
        int32_t num;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {9999, "9999"},
        {10000, "1万"},
        {10999, "1万"},
        {19999, "1万9千"},
        {123456, "12万3千"},
        {99999999, "9999万9千"},
        {100000000, "10000万"},
        {100000001, "1亿"},
        {150000000, "1亿5千万"},
        {INT_MAX, "21亿4千万"},
        {-5, "-5"},
        {-100000, "-100000"},
        {INT_MIN, "-2147483648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.num);
        EXPECT_EQ(TextUtil::GetBigDataToString(c.num), c.expected);
    }
}

TEST(TextUtilBigData, LongAmounts)
{
    // The larger units also begin one past their round number, as the pairs ending in 000 and 001
    // show. INT64_MAX holds nine times 10^18, and the remainder holds two times 10^17, hence the
    // two parts.
    const struct {
        int64_t num;
        const char* expected;
    } cases[] = {
        {1'000'000'000'000, "10000亿"},
        {1'000'000'000'001, "1兆"},
        {1'500'000'000'000, "1兆5千亿"},
        {10'000'000'000'000'000, "10000兆"},
        {10'000'000'000'000'001, "1京"},
        {25'300'000'000'000'000, "2京5千兆"},
        {1'000'000'000'000'000'000, "100京"},
        {1'000'000'000'000'000'001, "1百京"},
        {INT64_MAX, "9百京2十京"},
        {10'000'000'000, "100亿"},
        {-1'000'000'000'000'000'000, "-1000000000000000000"},
        {INT64_MIN, "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.num);
        EXPECT_EQ(TextUtil::GetBigDataToString(c.num), c.expected);
    }
}

TEST(TextUtilBigData, IntAndLongFormsAgree)
{
    // The list mixes a negative, both sides of the unit boundaries and the largest int, so a
    // threshold changed in only one overload shows up here.
    for (int32_t num : {-7, 0, 9999, 10000, 10999, 19999, 123456, 100000000, 100000001, 150000000, INT_MAX}) {
        SCOPED_TRACE(num);
        EXPECT_EQ(TextUtil::GetBigDataToString(num), TextUtil::GetBigDataToString(int64_t{num}));
    }
}

TEST(TextUtilBigData, ChangeWithCustomUnits)
{
    // The second unit is a tenth of the first: 2500 leaves 500, which is 5 hundreds. 2999999
    // leaves 999999 and gives 9, cut off and not rounded up to 3M.
    EXPECT_EQ(TextUtil::BigDataChange(2500, 1000, "k", "h"), "2k5h");
    EXPECT_EQ(TextUtil::BigDataChange(2000, 1000, "k", "h"), "2k");
    EXPECT_EQ(TextUtil::BigDataChange(int64_t{2'999'999}, int64_t{1'000'000}, "M", "c"), "2M9c");
}

TEST(TextUtilBigData, UnitWithoutATenthIsAnErrorNotACrash)
{
    // Integer division by 10 turns each of these units into a tenth of 0, which cannot be divided
    // by. The number then comes back as plain digits.
    for (int32_t company : {0, 5, -9}) {
        SCOPED_TRACE(company);
        LogCapture log;
        EXPECT_EQ(TextUtil::BigDataChange(1234, company, "x", "y"), "1234");
        EXPECT_EQ(TextUtil::BigDataChange(int64_t{1234}, int64_t{company}, "x", "y"), "1234");
        // One error from each overload.
        EXPECT_EQ(log.count(LogLevel::Error), 2);
        EXPECT_TRUE(log.contains(LogLevel::Error, "BigDataChange"));
    }
}

TEST(TextUtilNumbers, GetNumStrPadsDigitsBehindTheSign)
{
    // The length counts digits only, so the minus sign comes on top: -7 at length 2 takes three
    // characters. A number that is already longer is not cut, and a length of zero or less adds
    // nothing.
    const struct {
        int32_t value;
        int32_t len;
        const char* expected;
    } cases[] = {
        {7, 2, "07"},
        {123, 2, "123"},
        {-7, 2, "-07"},
        {0, 0, "0"},
        {0, 3, "000"},
        {5, -1, "5"},
        {INT_MIN, 12, "-002147483648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TextUtil::GetNumStr(c.value, c.len), c.expected);
    }
}

TEST(TextUtilNumbers, GetDecimalStrRoundsHalfAwayFromZero)
{
    // Exact ties such as 2.5 and 0.125 move away from zero. The float nearest 2.675 lies slightly
    // below it, yet 2.68 is expected, so the stored binary value alone must not decide the tie.
    // 9.999 carries into a new digit, and -0.001 loses its sign once it has rounded to zero.
    const struct {
        float value;
        int32_t len;
        const char* expected;
    } cases[] = {
        {3.14159f, 2, "3.14"}, {3.14159f, 0, "3"},          {2.5f, 0, "3"},         {-2.5f, 0, "-3"},
        {0.4f, 0, "0"},        {99.5f, 0, "100"},           {0.125f, 2, "0.13"},    {2.675f, 2, "2.68"},
        {9.999f, 2, "10.00"},  {1.0f, 3, "1.000"},          {0.0f, 2, "0.00"},      {-0.001f, 2, "0.00"},
        {-1.25f, 1, "-1.3"},   {1e10f, 1, "10000000000.0"}, {0.001f, 5, "0.00100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        SCOPED_TRACE(c.len);
        EXPECT_EQ(TextUtil::GetDecimalStr(c.value, c.len), c.expected);
    }
}

TEST(TextUtilNumbers, GetDecimalStrNegativeLengthIsAnError)
{
    LogCapture log;
    // A negative length is treated as no decimals, so 3.7 still rounds to 4.
    EXPECT_EQ(TextUtil::GetDecimalStr(3.7f, -1), "4");
    EXPECT_TRUE(log.contains(LogLevel::Error, "GetDecimalStr"));
}

TEST(TextUtilSplit, SplitStrBySeparatorType)
{
    using Pieces = std::vector<std::string>;
    // Types 1 to 7 each choose one separator; other types give an empty list. Empty pieces between
    // or around separators are kept, so ";" gives two, while an empty text gives no pieces at all.
    const struct {
        const char* text;
        int32_t type;
        Pieces expected;
    } cases[] = {
        {"a;b", 1, {"a", "b"}},
        {"a；b", 1, {"a", "b"}},
        {"1;;2", 1, {"1", "", "2"}},
        {";", 1, {"", ""}},
        {"abc", 1, {"abc"}},
        {"森林;湖泊", 1, {"森林", "湖泊"}},
        {"x,y，z", 2, {"x", "y", "z"}},
        // A full-width form is only folded for its own separator.
        {"a；b", 2, {"a；b"}},
        {"50%60", 3, {"50", "60"}},
        {"a：b:c", 4, {"a", "b", "c"}},
        {"a b", 5, {"a", "b"}},
        {"a|b", 6, {"a", "b"}},
        {"a_b", 7, {"a", "b"}},
        {"", 1, {}},
        {"a;b", 9, {}},
        {"a;b", 0, {}},
        {"a;b", -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SCOPED_TRACE(c.type);
        EXPECT_EQ(TextUtil::SplitStr(c.text, c.type), c.expected);
    }
}

TEST(TextUtilSplit, SplitStrToIntArrParsesEveryPiece)
{
    EXPECT_EQ(TextUtil::SplitStrToIntArr("1;2;3"), (std::vector<int32_t>{1, 2, 3}));
    // A leading plus and a leading space are both accepted in a piece.
    EXPECT_EQ(TextUtil::SplitStrToIntArr("-4,+5, 6", 2), (std::vector<int32_t>{-4, 5, 6}));
    EXPECT_EQ(TextUtil::SplitStrToIntArr("2147483647；-2147483648"), (std::vector<int32_t>{INT_MAX, INT_MIN}));
    EXPECT_TRUE(TextUtil::SplitStrToIntArr("").empty());
    EXPECT_TRUE(TextUtil::SplitStrToIntArr("1;2", 9).empty());
}

TEST(TextUtilSplit, SplitStrToIntArrRejectsAPieceThatIsNotAnInteger)
{
    // One bad piece discards the whole list, including the good numbers before it. 2147483648 is
    // one past the largest int32_t, and "1;" fails on the empty piece after its separator.
    for (const char* text : {"1;;2", "1;x", "1.5", "2147483648", "+-5", "3a", " ", "1;"}) {
        SCOPED_TRACE(text);
        LogCapture log;
        EXPECT_TRUE(TextUtil::SplitStrToIntArr(text).empty());
        EXPECT_EQ(log.count(LogLevel::Error), 1);
        // The message quotes the whole input and not just the bad piece.
        EXPECT_TRUE(log.contains(LogLevel::Error, std::string("\"") + text + "\""));
    }
}

TEST(TextUtilSplit, SplitStrTwicePassesTheFirstTwoPartsOfEachPiece)
{
    EXPECT_EQ(collectTwice("1_2;3_4", 1, 7), (StrPairs{{"1", "2"}, {"3", "4"}}));
    EXPECT_EQ(collectTwice("a_b_c;d_e", 1, 7), (StrPairs{{"a", "b"}, {"d", "e"}}));
    // The empty middle piece splits into no parts and is skipped, whereas a lone "_" in the next
    // case splits into two empty parts and is passed on.
    EXPECT_EQ(collectTwice("1_2;;3_4", 1, 7), (StrPairs{{"1", "2"}, {"3", "4"}}));
    EXPECT_EQ(collectTwice("_;x_", 1, 7), (StrPairs{{"", ""}, {"x", ""}}));
    EXPECT_TRUE(collectTwice("", 1, 7).empty());
    // An unknown inner type yields no parts, so every piece is skipped quietly.
    LogCapture log;
    EXPECT_TRUE(collectTwice("1_2;3_4", 1, 9).empty());
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST(TextUtilSplit, SplitStrTwiceStopsAtAPieceWithOnePart)
{
    LogCapture log;
    // A piece with exactly one part ends the walk with an error, so "5_6" is never delivered. The
    // pair already passed on stays delivered.
    EXPECT_EQ(collectTwice("1_2;3;5_6", 1, 7), (StrPairs{{"1", "2"}}));
    EXPECT_TRUE(log.contains(LogLevel::Error, "\"3\""));
}

TEST(TextUtilSplit, SplitStrToIntArrTwice)
{
    EXPECT_EQ(collectIntTwice("1_2;3_4", 1, 7), (IntPairs{{1, 2}, {3, 4}}));
    EXPECT_EQ(collectIntTwice("10:-20,30:40", 2, 4), (IntPairs{{10, -20}, {30, 40}}));
    EXPECT_EQ(collectIntTwice("1_2;;3_4", 1, 7), (IntPairs{{1, 2}, {3, 4}}));
}

TEST(TextUtilSplit, SplitStrToIntArrTwiceStopsAtTheFaultyPiece)
{
    // In the last row only 3 and 4 would be passed on, but the third part is parsed too, so "y"
    // stops the piece before its callback.
    const struct {
        const char* text;
        const char* named;
    } cases[] = {
        {"1_2;x_3;5_6", "\"x\""},
        {"1_2;3;5_6", "\"3\""},
        {"1_2;3_4_y;5_6", "\"y\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        EXPECT_EQ(collectIntTwice(c.text, 1, 7), (IntPairs{{1, 2}}));
        EXPECT_EQ(log.count(LogLevel::Error), 1);
        // Here the message names the single faulty part, which tells the three rows apart.
        EXPECT_TRUE(log.contains(LogLevel::Error, c.named));
    }
}

TEST(TextUtilSplit, MissingCallbackIsAnError)
{
    LogCapture log;
    TextUtil::SplitStrTwice("1_2", 1, 7, nullptr);
    TextUtil::SplitStrToIntArrTwice("1_2", 1, 7, nullptr);
    // One error from each function; the missing callback is reported instead of being called.
    EXPECT_EQ(log.count(LogLevel::Error), 2);
}
