// Text formatting shared by every panel: durations, large amounts with Chinese myriad units,
// zero-padded numbers, and splitting configuration strings at a numbered separator.
// Texts are UTF-8. The duration and amount formatters share one buffer, so they are for the
// main thread only and must not be re-entered.
#pragma once

#include "game/Captions.h"
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TextUtil {
public:
    /// Duration of `s` seconds (negative counts as 0) in hours, minutes and seconds; `egZero`
    /// drops leading zero units, `isKeepLen` pads each number to two digits.
    static std::string SecondToHMS(int32_t s, bool egZero = false, bool isKeepLen = false,
                                   std::string_view hourStr = Caption::kHour,
                                   std::string_view minuteStr = Caption::kMinute,
                                   std::string_view secondStr = Caption::kSecond);
    /// Clock-style duration: 00:00:59, or 01:00 with `egZero`.
    static std::string SecondToHMS2(int32_t s, bool egZero = false);

    /// Amount with the largest unit (万, 亿) it exceeds and at most one truncated lower digit.
    static std::string GetBigDataToString(int32_t num);
    /// As the int form, with the further units 兆, 京 and 百京.
    static std::string GetBigDataToString(int64_t num);

    /// `num` in whole `company` units named `bigCompany`, then its truncated tenth of a unit
    /// named `littltCompany` when not 0. A `company` with no tenth (|company| < 10) is an error
    /// that gives `num` in plain decimal.
    static std::string BigDataChange(int32_t num, int32_t company, std::string_view bigCompany,
                                     std::string_view littltCompany);
    /// 64-bit form of BigDataChange.
    static std::string BigDataChange(int64_t num, int64_t company, std::string_view bigCompany,
                                     std::string_view littltCompany);

    /// `value` in decimal with leading zeros up to `len` digits; a minus sign stays in front.
    static std::string GetNumStr(int32_t value, int32_t len);
    /// `value` in fixed point with exactly `len` (at least 0) digits after the point, rounded
    /// half away from zero from its shortest exact-round-trip decimal form.
    static std::string GetDecimalStr(float value, int32_t len);

    /// Pieces of `str` between the separators chosen by `type` (1 ";", 2 ",", 3 "%", 4 ":",
    /// 5 " ", 6 "|", 7 "_"; the full-width ；，： count as their ASCII forms). Empty pieces are
    /// kept; an empty text or an unknown type gives no pieces.
    static std::vector<std::string> SplitStr(std::string_view str, int32_t type = 1);
    /// SplitStr with every piece parsed as a decimal integer; a piece that is not one is logged
    /// as an error and gives an empty array.
    static std::vector<int32_t> SplitStrToIntArr(std::string_view str, int32_t type = 1);

    /// Splits `str` by `typeOne`, each piece by `typeTwo`, and passes the first two parts of each
    /// non-empty piece to `callBack`. A piece with fewer than two parts is logged as an error
    /// and stops the walk; earlier pieces have already been passed.
    static void SplitStrTwice(std::string_view str, int32_t typeOne, int32_t typeTwo,
                              const std::function<void(const std::string&, const std::string&)>& callBack);
    /// SplitStrTwice with the parts parsed as decimal integers; a part that is not one also
    /// stops the walk with an error.
    static void SplitStrToIntArrTwice(std::string_view str, int32_t typeOne, int32_t typeTwo,
                                      const std::function<void(int32_t, int32_t)>& callBack);

private:
    template <typename Int>
    static std::string BigDataChangeImpl(Int num, Int company, std::string_view bigCompany,
                                         std::string_view littltCompany);

    // Reused by every formatter call so that only the returned copy is allocated; made at first use,
    // so other files' static initialisers may use it.
    static std::string& resultStr();
};
