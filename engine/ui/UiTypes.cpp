/*
 * Parses and validates the toolkit's small value types, and clips rectangles. The JSON readers
 * return an empty string on success and otherwise a message naming what was expected. They write
 * their result only after the whole value has been read, so a failed read leaves the caller's
 * default in place.
 */
#include "engine/ui/UiTypes.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"

namespace engine {

bool Color::parseHex(std::string_view text, Color& out)
{
    if (text.size() != 7 && text.size() != 9)
        return false;
    if (text[0] != '#')
        return false;
    // Alpha starts at 1, so the six-digit form is opaque. The length check above keeps `c` within
    // the four channels. "#FF8000" gives 1, 128/255 (about 0.502), 0 and 1.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        int value = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            char ch = text[k];
            int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                        : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                        : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                 : -1;
            if (digit < 0)
                return false;
            value = value * 16 + digit;
        }
        channels[c] = float(value) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

Rect Rect::intersect(const Rect& a, const Rect& b)
{
    glm::vec2 lo = glm::max(a.min(), b.min());
    // Raising hi to at least lo prevents negative sizes: spans 0..10 and 20..30 give lo = hi = 20,
    // a width of 0.
    glm::vec2 hi = glm::max(lo, glm::min(a.max(), b.max()));
    return fromMinMax(lo, hi);
}

std::string readEnumIndex(const nlohmann::json& j, int& out, std::span<const std::string_view> names)
{
    // Only JSON integers count as indices; 1.0 falls through to the final message. Names must
    // match exactly, including case.
    if (j.is_number_integer()) {
        int v = j.get<int>();
        if (v < 0 || v >= int(names.size()))
            return "expected a value 0.." + std::to_string(names.size() - 1) + ", found " + std::to_string(v);
        out = v;
        return {};
    }
    if (j.is_string())
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == j.get<std::string>()) {
                out = int(i);
                return {};
            }
    std::string known;
    for (auto n : names)
        known += (known.empty() ? "" : ", ") + std::string(n);
    return "expected one of " + known + ", found " + j.dump();
}

std::string FieldCodec<Color>::read(const nlohmann::json& j, Color& out, BuildContext&)
{
    // Strings must be hex here; the colour names that text tags accept are not known to this
    // reader.
    if (j.is_string()) {
        if (Color::parseHex(j.get<std::string>(), out))
            return {};
        return "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + j.get<std::string>() + "\"";
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Three elements leave alpha at 1. The numbers are taken as they are, not divided by 255.
        float c[4] = {1, 1, 1, 1};
        if (std::string err = readFloats(j, c, int(j.size())); !err.empty())
            return err;
        out = {c[0], c[1], c[2], c[3]};
        return {};
    }
    return "expected a colour (\"#RRGGBBAA\" or [r, g, b, a]), found " + describeJsonType(j);
}

std::string FieldCodec<Padding>::read(const nlohmann::json& j, Padding& out, BuildContext&)
{
    // A single number sets all four sides: 8 means 8 on each.
    if (j.is_number()) {
        float p = j.get<float>();
        out = {p, p, p, p};
        return {};
    }
    float p[4];
    if (std::string err = readFloats(j, p, 4); !err.empty())
        return err + " (left, right, top, bottom)";
    out = {p[0], p[1], p[2], p[3]};
    return {};
}

} // namespace engine
