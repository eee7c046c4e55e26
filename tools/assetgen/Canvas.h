// A small vector rasteriser for the icons and UI sprites. Shapes are signed-distance functions
// (negative inside, in pixels), so every edge is antialiased from its exact distance and shapes
// combine by min/max without extra geometry.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace assetgen {

/// A colour with straight alpha; components in [0, 1].
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

/// A colour from 0xRRGGBB and an alpha.
Color hex(std::uint32_t rgb, float alpha = 1.0f);
/// Linear blend of two colours, t in [0, 1].
Color mix(const Color& a, const Color& b, float t);
/// The colour scaled towards black (amount < 1) or white (amount > 1).
Color shade(const Color& c, float amount);

struct Vec2 {
    float x = 0, y = 0;
};

/// Signed distance in pixels from a point to a shape's edge: negative inside.
using Shape = std::function<float(float x, float y)>;
/// The colour of a fill at a point.
using Paint = std::function<Color(float x, float y)>;

Shape circle(float cx, float cy, float r);
/// An approximate distance (exact on the axes), good enough for antialiasing.
Shape ellipse(float cx, float cy, float rx, float ry);
Shape roundedRect(float x0, float y0, float x1, float y1, float radius);
/// A closed polygon in either winding.
Shape polygon(std::vector<Vec2> points);
/// A segment thickened to `radius`: strokes, shafts and check marks.
Shape capsule(Vec2 a, Vec2 b, float radius);
Shape unite(Shape a, Shape b);
Shape intersect(Shape a, Shape b);
Shape subtract(Shape a, Shape b);
/// A band of `width` along the edge of `shape`, centred on it.
Shape outline(Shape shape, float width);
/// The shape turned by `radians` about (cx, cy).
Shape rotate(Shape shape, float cx, float cy, float radians);
/// The shape moved by (dx, dy).
Shape translate(Shape shape, float dx, float dy);

Paint solid(Color c);
/// From c0 at p0 to c1 at p1, clamped beyond them.
Paint linearGradient(Vec2 p0, Color c0, Vec2 p1, Color c1);
/// From c0 at the centre to c1 at radius r.
Paint radialGradient(Vec2 centre, float r, Color c0, Color c1);

/// An RGBA image held premultiplied in floats while drawing.
class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }

    /// Paints `shape` over what is there, antialiased over one pixel.
    void fill(const Shape& shape, const Paint& paint, float opacity = 1.0f);
    /// A soft shadow: the shape blurred over `blur` pixels and moved by (dx, dy).
    void shadow(const Shape& shape, float blur, float dx, float dy, Color color);
    /// Pastes another canvas with its top-left corner at (x, y).
    void paste(const Canvas& other, int x, int y);
    /// Straight-alpha 8-bit RGBA rows, top first. Fully transparent pixels take the colour of
    /// their nearest painted neighbours so bilinear filtering shows no dark fringe.
    std::vector<std::uint8_t> toRgba8() const;
    /// The alpha of a pixel, for tests of coverage.
    float alphaAt(int x, int y) const { return m_pixels[std::size_t(y * m_width + x) * 4 + 3]; }

private:
    void blend(int x, int y, const Color& c, float coverage);

    int m_width;
    int m_height;
    std::vector<float> m_pixels; // premultiplied RGBA
};

} // namespace assetgen
