// The JSON mapper: turns records (types with a JsonField list), lists of them and plain values
// into the save text and back.
//
// Written text has no whitespace, members in field order, an absent (empty) string as null, and is
// pure ASCII: inside strings the quotation mark and backslash are escaped, 8, 9, 10, 12 and 13 get
// their short escapes, and every other character outside 32..126 becomes \uXXXX with upper-case
// hex digits (UTF-16 units, so characters beyond the BMP are surrogate pairs).
//
// Reading skips members a record does not have and leaves members a text lacks at the record's
// defaults. A value of the wrong type, or a number outside its field's range, fails the whole read
// with a message giving the path to the value (e.g. "[2].nowLevel: expected ..."). Read with
// Records::HoldMembers, a record with none of its members fails too: the game writes every member,
// so a save of "{}" is damage, not a fresh start.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/NumberText.h"
#include "game/Framework/Json/JsonFields.h"

namespace JsonMapper {

/// Appends `text` (UTF-8) as a quoted, escaped JSON string; an invalid UTF-8 byte becomes \uFFFD.
void writeString(std::string& out, std::string_view text);

/// Parses `text` as JSON without throwing: nesting deeper than `maxDepth` and any syntax or
/// encoding fault give false with a description in `error`.
bool parse(std::string_view text, nlohmann::json& out, std::string& error, int maxDepth = 64);

/// "a string", "a whole number", ... for error messages.
std::string describe(const nlohmann::json& value);

/// Puts `piece` ("[3]" or ".name") in front of the path in a read error.
void prefixPath(std::string& error, std::string_view piece);

template <typename T> struct IsList : std::false_type {
};
template <typename T> struct IsList<std::vector<T>> : std::true_type {
    using Element = T;
};

/// Whether a record read may hold none of its members.
enum class Records { MayBeEmpty, HoldMembers };

/// Appends the JSON text of `value`.
template <typename T> void write(std::string& out, const T& value)
{
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_integral_v<T>) {
        char buffer[24];
        auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        out.append(buffer, end);
    } else if constexpr (std::is_floating_point_v<T>) {
        // Shortest text that reads back as the same float; JSON has no spelling for inf or NaN.
        char buffer[32];
        auto end = engine::numberToChars(buffer, buffer + sizeof buffer, std::isfinite(value) ? value : T(0)).ptr;
        out.append(buffer, end);
    } else if constexpr (std::is_same_v<T, std::string>) {
        // An empty string is how an absent one is held (a record's unset name, a null read back).
        if (value.empty())
            out += "null";
        else
            writeString(out, value);
    } else if constexpr (IsList<T>::value) {
        out += '[';
        for (size_t i = 0; i < value.size(); ++i) {
            if (i)
                out += ',';
            write(out, value[i]);
        }
        out += ']';
    } else {
        static_assert(JsonRecord<T>, "the mapper writes records, lists, whole numbers, floats, bools and strings");
        out += '{';
        bool first = true;
        std::apply(
            [&](const auto&... field) {
                ((out += first ? "" : ",", first = false, writeString(out, field.name), out += ':',
                  write(out, value.*field.member)),
                 ...);
            },
            T::fields());
        out += '}';
    }
}

/// The JSON text of `value`.
template <typename T> std::string toJson(const T& value)
{
    std::string out;
    write(out, value);
    return out;
}

/// Reads `json` into `out`; false with the reason in `error` when it does not fit.
template <typename T>
bool read(const nlohmann::json& json, T& out, std::string& error, Records records = Records::MayBeEmpty)
{
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) {
            error = "expected true or false, found " + describe(json);
            return false;
        }
        out = json.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        // Signed and unsigned storage are compared separately so that huge values never wrap.
        bool fits = false;
        if (json.is_number_unsigned())
            fits = json.get<uint64_t>() <= uint64_t(std::numeric_limits<T>::max());
        else if (json.is_number_integer())
            fits = json.get<int64_t>() >= int64_t(std::numeric_limits<T>::min()) &&
                   json.get<int64_t>() <= int64_t(std::numeric_limits<T>::max());
        if (!fits) {
            error = "expected a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                    std::to_string(std::numeric_limits<T>::max()) + ", found " + describe(json);
            return false;
        }
        out = json.get<T>();
    } else if constexpr (std::is_floating_point_v<T>) {
        double number = json.is_number() ? json.get<double>() : 0.0;
        if (!json.is_number() || !(std::fabs(number) <= double(std::numeric_limits<T>::max()))) {
            error = "expected a number within the range of a float, found " + describe(json);
            return false;
        }
        out = T(number);
    } else if constexpr (std::is_same_v<T, std::string>) {
        // null is how the mapper spells an absent string; it is held as an empty one.
        if (json.is_null()) {
            out.clear();
        } else if (json.is_string()) {
            out = json.get_ref<const std::string&>();
        } else {
            error = "expected a string, found " + describe(json);
            return false;
        }
    } else if constexpr (IsList<T>::value) {
        if (!json.is_array()) {
            error = "expected an array, found " + describe(json);
            return false;
        }
        out.clear();
        out.reserve(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            auto& element = out.emplace_back();
            if (!read(json[i], element, error, records)) {
                // Appended, not "[" + ...: GCC 12 warns falsely (-Wrestrict) on that once inlined.
                std::string piece = "[";
                piece += std::to_string(i);
                piece += ']';
                prefixPath(error, piece);
                return false;
            }
        }
    } else {
        static_assert(JsonRecord<T>, "the mapper reads records, lists, whole numbers, floats, bools and strings");
        if (!json.is_object()) {
            error = "expected an object, found " + describe(json);
            return false;
        }
        bool ok = true;
        int held = 0;
        std::apply(
            [&](const auto&... field) {
                auto readField = [&](const auto& f) {
                    auto found = json.find(f.name);
                    if (found == json.end())
                        return true;
                    ++held;
                    if (read(*found, out.*f.member, error, records))
                        return true;
                    prefixPath(error, std::string(".") + f.name);
                    return false;
                };
                ok = (readField(field) && ...);
            },
            T::fields());
        if (ok && held == 0 && records == Records::HoldMembers) {
            error = "expected an object with its members, found none of them";
            return false;
        }
        return ok;
    }
    return true;
}

/// Parses `text` and reads it into `out`; false with the reason in `error`.
template <typename T>
bool fromJson(std::string_view text, T& out, std::string& error, int maxDepth = 64,
              Records records = Records::MayBeEmpty)
{
    nlohmann::json json;
    if (!parse(text, json, error, maxDepth))
        return false;
    if (read(json, out, error, records))
        return true;
    // A path starts at the top record's member ("money: ..."), not at a dot.
    if (error.starts_with('.'))
        error.erase(0, 1);
    return false;
}

} // namespace JsonMapper
