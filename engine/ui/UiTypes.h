// Small value types shared by the widget toolkit: colours, rectangles, the change counter that keeps
// layout and drawing cached, and template codecs for colours and named enumerations.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/FieldCodecFwd.h"

namespace engine {

/// A linear RGBA colour, 0..1 per channel. Templates write "#RRGGBB", "#RRGGBBAA" or [r, g, b, a].
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    glm::vec4 vec() const { return {r, g, b, a}; }
    static Color from(const glm::vec4& v) { return {v.r, v.g, v.b, v.a}; }
    friend Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    friend bool operator==(const Color&, const Color&) = default;

    /// Parses "#RRGGBB" or "#RRGGBBAA"; false for anything else.
    static bool parseHex(std::string_view text, Color& out);
};

/// An axis-aligned rectangle: lower-left corner and size.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool empty() const { return width <= 0.0f || height <= 0.0f; }
    /// The overlap of two rectangles (zero-sized when they do not meet).
    static Rect intersect(const Rect& a, const Rect& b);
    static Rect fromMinMax(glm::vec2 lo, glm::vec2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

/// Margins in reference units: left, right, top, bottom.
struct Padding {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

/// Where content sits inside a rectangle (text alignment, layout child alignment).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
/// The horizontal (0 left, 0.5 centre, 1 right) and vertical (1 upper, 0.5 middle, 0 lower) fractions.
inline glm::vec2 anchorFractions(TextAnchor a)
{
    int i = int(a);
    return {float(i % 3) * 0.5f, 1.0f - float(i / 3) * 0.5f};
}

/// A process-wide counter bumped by every change that can move or redraw a widget, so canvases redo
/// their layout and draw lists only when something changed.
class UiChanges {
public:
    static void bump() { ++s_epoch; }
    static std::uint64_t epoch() { return s_epoch; }

private:
    static inline std::uint64_t s_epoch = 1;
};

/// The names of an enumeration's values, in value order, for templates and messages.
template <typename E> struct EnumNames;

/// Reads the index of an enumeration value written by name (one of `names`) or by number; returns an
/// error message, empty on success (`out` is set only then).
std::string readEnumIndex(const nlohmann::json& j, int& out, std::span<const std::string_view> names);

/// Reads an enumeration written by name ("MiddleCenter") or by number.
template <typename E> std::string readEnum(const nlohmann::json& j, E& out)
{
    int index = 0;
    std::string err = readEnumIndex(j, index, EnumNames<E>::names);
    if (err.empty())
        out = E(index);
    return err;
}

template <> struct FieldCodec<Color> {
    static std::string read(const nlohmann::json& j, Color& out, BuildContext&);
};

template <> struct FieldCodec<Padding> {
    static std::string read(const nlohmann::json& j, Padding& out, BuildContext&);
};

} // namespace engine

/// Declares the names of enumeration `E` and makes it readable from templates by name.
#define GROVE_UI_ENUM_NAMES(E, ...)                                                                                    \
    template <> struct engine::EnumNames<E> {                                                                          \
        static constexpr auto names = std::to_array<std::string_view>({__VA_ARGS__});                                  \
    };                                                                                                                 \
    template <> struct engine::FieldCodec<E> {                                                                         \
        static std::string read(const nlohmann::json& j, E& out, BuildContext&) { return readEnum(j, out); }           \
    };

GROVE_UI_ENUM_NAMES(engine::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                    "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight")
