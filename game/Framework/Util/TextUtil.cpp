/*
 * Turns durations, amounts and numbers into text, and cuts configuration strings into pieces or
 * integers. The duration and amount formatters clear the string behind resultStr, build their text
 * in it and return a copy, while GetNumStr and GetDecimalStr build in a local string. All
 * splitting rests on SplitStr: the integer forms parse its pieces, and the two-level forms walk
 * its outer pieces and split each one again. The first faulty piece is logged and ends the parse
 * or the walk.
 */
#include "game/Framework/Util/TextUtil.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "game/Captions.h"

using engine::Log;

std::string& TextUtil::resultStr()
{
    static std::string text;
    return text;
}

namespace {

// Writes `n` in decimal into `out` without a temporary string, zero-padded to `minDigits`.
void appendNumber(std::string& out, int64_t n, int32_t minDigits)
{
    // An int64_t needs at most 20 characters, sign included, so to_chars cannot run out of room.
    std::array<char, 24> digits;
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr;
    const char* first = digits.data();
    // The sign is written before the padding and is not counted as a digit, so -5 with `minDigits`
    // 3 becomes -005.
    if (n < 0) {
        out += '-';
        ++first;
    }
    const auto count = end - first;
    if (minDigits > count)
        out.append(static_cast<size_t>(minDigits - count), '0');
    out.append(first, end);
}

struct Separator {
    char ascii;
    std::string_view fullWidth; // empty when the separator has no full-width form
};

// Indexed by SplitStr's type − 1.
constexpr std::array<Separator, 7> kSeparators{{
    {';', Caption::kFullWidthSemicolon},
    {',', Caption::kFullWidthComma},
    {'%', ""},
    {':', Caption::kFullWidthColon},
    {' ', ""},
    {'|', ""},
    {'_', ""},
}};

// A decimal integer with optional sign, surrounded by optional blanks, within the int range.
bool parseInt(std::string_view text, int32_t& out)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return false;
    // A non-blank character exists by now, so find_last_not_of cannot return npos.
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    // from_chars takes no plus sign, and "+-5" must not pass as -5.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-')
        text.remove_prefix(1);
    const auto [end, ec] = engine::numberFromChars(text.data(), text.data() + text.size(), out);
    // `ec` reports a missing or out-of-range number; the end test rejects trailing characters, as
    // in "12a".
    return ec == std::errc{} && end == text.data() + text.size();
}

// SplitStr with every piece parsed; logs the first faulty piece on behalf of `caller`.
bool splitToInts(const char* caller, std::string_view str, int32_t type, std::vector<int32_t>& out)
{
    // An empty text or an unknown type gives no pieces and succeeds with an empty `out`, but an
    // empty piece, as in "1;;2", is a fault. After a failure `out` has its full size without being
    // fully parsed, so the caller must not use it.
    const std::vector<std::string> pieces = TextUtil::SplitStr(str, type);
    out.resize(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        GROVE_CHECK_OR_RETURN(parseInt(pieces[i], out[i]), false, caller, ": piece \"", pieces[i], "\" of \"", str,
                              "\" is not a decimal integer");
    }
    return true;
}

// The walk shared by the two-level splits; `splitPiece` fills the parts of one outer piece and
// returns false when it has already logged a fault.
template <typename Parts, typename SplitPiece, typename CallBack>
void walkTwice(const char* caller, std::string_view str, int32_t typeOne, const SplitPiece& splitPiece,
               const CallBack& callBack)
{
    // Tested once up front, because the loop calls it without checking again.
    GROVE_CHECK_OR_RETURN(callBack, , caller, ": no callback given for \"", str, "\"");
    for (const std::string& piece : TextUtil::SplitStr(str, typeOne)) {
        Parts parts;
        if (!splitPiece(piece, parts))
            return;
        // An empty outer piece has no parts and is skipped, so "1,2;;3,4;" split by types 1 and 2
        // makes two calls. An unknown inner type also gives no parts, and then no call is made at
        // all.
        if (parts.empty())
            continue;
        GROVE_CHECK_OR_RETURN(parts.size() >= 2, , caller, ": piece \"", piece, "\" of \"", str,
                              "\" has fewer than two parts");
        // Parts after the second are ignored.
        callBack(parts[0], parts[1]);
    }
}

// The tiers the int and long forms share.
template <typename Int> std::string smallTiersToString(Int num)
{
    // Larger units are tested first, since a large amount would pass the smaller test too.
    // Negative amounts pass neither test and come out in plain decimal.
    if (num > 100'000'000)
        return TextUtil::BigDataChange(num, Int{100'000'000}, Caption::kTier1e8, Caption::kTier1e7);
    if (num >= 10'000)
        return TextUtil::BigDataChange(num, Int{10'000}, Caption::kTier1e4, Caption::kTier1e3);
    return std::to_string(num);
}

} // namespace

std::string TextUtil::SecondToHMS(int32_t s, bool egZero, bool isKeepLen, std::string_view hourStr,
                                  std::string_view minuteStr, std::string_view secondStr)
{
    // For 3661 seconds, h is 1, r is 61, m is 1 and sec is 1.
    const int32_t t = std::max(s, 0);
    const int32_t h = t / 3600;
    const int32_t r = t - h * 3600;
    const int32_t m = r / 60;
    const int32_t sec = t % 60;
    // A width of 0 means no padding; appendNumber still writes at least one digit.
    const int32_t width = isKeepLen ? 2 : 0;

    // Once a larger unit is shown every smaller one follows, zeros included.
    const bool showHours = t >= 3600 || !egZero;
    // With `egZero`, 59 shows seconds only, while 60 shows 1 minute and 0 seconds.
    const bool showMinutes = showHours || r >= 60;
    const bool showSeconds = showMinutes || sec != 0;

    resultStr().clear();
    if (showHours) {
        appendNumber(resultStr(), h, width);
        resultStr() += hourStr;
    }
    if (showMinutes) {
        appendNumber(resultStr(), m, width);
        resultStr() += minuteStr;
    }
    if (showSeconds) {
        appendNumber(resultStr(), sec, width);
        resultStr() += secondStr;
    } else {
        // Reached only for 0 seconds with `egZero`, when every unit has been dropped; a single
        // unpadded 0 keeps the number from vanishing.
        resultStr() += '0';
        resultStr() += secondStr;
    }
    return resultStr();
}

std::string TextUtil::SecondToHMS2(int32_t s, bool egZero)
{
    // The colons act as the hour and minute units and the seconds get no suffix, so 3661 gives
    // 01:01:01.
    return SecondToHMS(s, egZero, true, ":", ":", "");
}

std::string TextUtil::GetBigDataToString(int32_t num)
{
    return smallTiersToString(num);
}

std::string TextUtil::GetBigDataToString(int64_t num)
{
    // The three units tested here do not fit in an int32_t, so only this overload knows them. They
    // too must run from largest to smallest.
    if (num > 1'000'000'000'000'000'000)
        return BigDataChange(num, int64_t{1'000'000'000'000'000'000}, Caption::kTier1e18, Caption::kTier1e17);
    if (num > 10'000'000'000'000'000)
        return BigDataChange(num, int64_t{10'000'000'000'000'000}, Caption::kTier1e16, Caption::kTier1e15);
    if (num > 1'000'000'000'000)
        return BigDataChange(num, int64_t{1'000'000'000'000}, Caption::kTier1e12, Caption::kTier1e11);
    return smallTiersToString(num);
}

// With `num` 12345 and `company` 10000, big is 1 and little is 2345 / 1000 = 2; the remaining 345
// is cut off, not rounded. With `num` 10000, little is 0 and the second name is left out.
template <typename Int>
std::string TextUtil::BigDataChangeImpl(Int num, Int company, std::string_view bigCompany,
                                        std::string_view littltCompany)
{
    // The tenth below would divide by zero.
    GROVE_CHECK_OR_RETURN(company / 10 != 0, std::to_string(num), "BigDataChange: unit ", company, " for \"",
                          bigCompany, "\" has no tenth; showing ", num, " unformatted");
    resultStr().clear();
    const Int big = num / company;
    appendNumber(resultStr(), big, 0);
    resultStr() += bigCompany;
    // big * company is never larger in magnitude than `num`, so the product cannot overflow.
    const Int little = (num - big * company) / (company / 10);
    if (little != 0) {
        appendNumber(resultStr(), little, 0);
        resultStr() += littltCompany;
    }
    return resultStr();
}

std::string TextUtil::BigDataChange(int32_t num, int32_t company, std::string_view bigCompany,
                                    std::string_view littltCompany)
{
    return BigDataChangeImpl(num, company, bigCompany, littltCompany);
}

std::string TextUtil::BigDataChange(int64_t num, int64_t company, std::string_view bigCompany,
                                    std::string_view littltCompany)
{
    return BigDataChangeImpl(num, company, bigCompany, littltCompany);
}

std::string TextUtil::GetNumStr(int32_t value, int32_t len)
{
    std::string out;
    appendNumber(out, value, len);
    return out;
}

std::string TextUtil::GetDecimalStr(float value, int32_t len)
{
    if (len < 0) {
        Log::error("GetDecimalStr: digit count ", len, " for ", value, " is negative; using 0");
        len = 0;
    }
    // The shortest form that reads back as `value` is the number the user wrote (2.675, not
    // 2.67499995); rounding it rather than the binary value avoids surprising downward ties.
    std::array<char, 64> shortest;
    const char* end = engine::fixedToChars(shortest.data(), shortest.data() + shortest.size(), value).ptr;
    std::string_view text(shortest.data(), static_cast<size_t>(end - shortest.data()));
    // An infinity or a NaN has no digits to round, so its text is returned as it is, whatever
    // `len` says.
    if (!std::isfinite(value))
        return std::string(text);

    const bool negative = text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    const auto kept = static_cast<size_t>(len);

    // The digits are held without the point so that a carry can run from the fraction into the
    // whole part. For 9.96 with `len` 1, "99" is followed by a 6, turns into "00" and then "100",
    // and comes out as 10.0.
    std::string digits(whole);
    digits += fraction.substr(0, kept);
    if (fraction.size() < kept)
        digits.append(kept - fraction.size(), '0');
    // Only the first dropped digit decides. The sign was set aside earlier, so -2.675 with `len` 2
    // rounds by magnitude to -2.68.
    if (fraction.size() > kept && fraction[kept] >= '5') {
        auto i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }

    std::string out;
    // A value that rounds to zero shows no minus sign.
    if (negative && digits.find_first_not_of('0') != std::string::npos)
        out += '-';
    // Counted back from the end, because a carry may have added a digit in front.
    const auto wholeLen = digits.size() - kept;
    out.append(digits, 0, wholeLen);
    if (kept > 0) {
        out += '.';
        out.append(digits, wholeLen, kept);
    }
    return out;
}

std::vector<std::string> TextUtil::SplitStr(std::string_view str, int32_t type)
{
    // The range test has to come before the lookup: a `type` of 0 would become a huge index once
    // cast to size_t.
    if (str.empty() || type < 1 || type > static_cast<int32_t>(kSeparators.size()))
        return {};
    const Separator& separator = kSeparators[static_cast<size_t>(type - 1)];

    // The full-width forms are replaced in a copy, so the loop that cuts the pieces has a single
    // one-byte separator to look for.
    std::string text(str);
    if (!separator.fullWidth.empty()) {
        // UTF-8 never matches a character inside another, so a byte search is safe.
        for (auto at = text.find(separator.fullWidth); at != std::string::npos;
             at = text.find(separator.fullWidth, at + 1))
            text.replace(at, separator.fullWidth.size(), 1, separator.ascii);
    }

    std::vector<std::string> pieces;
    size_t start = 0;
    for (auto at = text.find(separator.ascii); at != std::string::npos; at = text.find(separator.ascii, start)) {
        pieces.emplace_back(text, start, at - start);
        start = at + 1;
    }
    // The rest after the last separator, or the whole text if there was none. It may be empty, so
    // ";" gives two empty pieces.
    pieces.emplace_back(text, start);
    return pieces;
}

std::vector<int32_t> TextUtil::SplitStrToIntArr(std::string_view str, int32_t type)
{
    std::vector<int32_t> values;
    if (!splitToInts("SplitStrToIntArr", str, type, values))
        return {};
    return values;
}

void TextUtil::SplitStrTwice(std::string_view str, int32_t typeOne, int32_t typeTwo,
                             const std::function<void(const std::string&, const std::string&)>& callBack)
{
    walkTwice<std::vector<std::string>>(
        "SplitStrTwice", str, typeOne,
        [typeTwo](const std::string& piece, std::vector<std::string>& parts) {
            parts = SplitStr(piece, typeTwo);
            // Splitting into strings has no fault to report; walkTwice itself checks the number of
            // parts.
            return true;
        },
        callBack);
}

void TextUtil::SplitStrToIntArrTwice(std::string_view str, int32_t typeOne, int32_t typeTwo,
                                     const std::function<void(int32_t, int32_t)>& callBack)
{
    walkTwice<std::vector<int32_t>>(
        "SplitStrToIntArrTwice", str, typeOne,
        [typeTwo](const std::string& piece, std::vector<int32_t>& parts) {
            // The outer piece is passed as the text, so a logged parse error quotes that piece and
            // not the whole string.
            return splitToInts("SplitStrToIntArrTwice", piece, typeTwo, parts);
        },
        callBack);
}
