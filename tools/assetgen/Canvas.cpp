/*
 * Builds shapes and paints as closures over pixel coordinates and composites them into a float
 * image. A combined shape captures its parts by value, so it stays usable after those parts go out
 * of scope. Drawing calls sample the closures at pixel centres and lay the result over what is
 * there, so later calls cover earlier ones. The buffer stays premultiplied while drawing, which
 * lets blending and pasting share one source-over formula; the 8-bit export divides the alpha out
 * on a copy and leaves the canvas unchanged.
 */
#include "tools/assetgen/Canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

Color hex(std::uint32_t rgb, float alpha)
{
    return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f, alpha};
}

Color mix(const Color& a, const Color& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color shade(const Color& c, float amount)
{
    if (amount <= 1.0f)
        return {c.r * amount, c.g * amount, c.b * amount, c.a};
    // Past 1 the excess is the share of the way to white: 1.35 gives t = 0.35, and 2 or more gives
    // plain white. The white target carries c.a, so the alpha survives the mix.
    float t = std::min(amount - 1.0f, 1.0f);
    return mix(c, {1, 1, 1, c.a}, t);
}

Shape circle(float cx, float cy, float r)
{
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Shape ellipse(float cx, float cy, float rx, float ry)
{
    return [=](float x, float y) {
        float px = (x - cx) / rx;
        float py = (y - cy) / ry;
        float k0 = std::hypot(px, py);
        // k0 is 1 on the edge, and dividing by k1 turns the result back into pixels. With rx = 20,
        // ry = 10 and a point 30 to the right of the centre, k0 = 1.5 and k1 = 0.075, giving 1.5 *
        // 0.5 / 0.075 = 10.
        float k1 = std::hypot(px / rx, py / ry);
        // At the centre k0 and k1 are both zero and the quotient is undefined; the nearest edge
        // lies the smaller radius away.
        if (k1 <= 1e-6f)
            return -std::min(rx, ry);
        return k0 * (k0 - 1.0f) / k1;
    };
}

Shape roundedRect(float x0, float y0, float x1, float y1, float radius)
{
    float cx = (x0 + x1) * 0.5f;
    float cy = (y0 + y1) * 0.5f;
    float hx = (x1 - x0) * 0.5f - radius;
    float hy = (y1 - y0) * 0.5f - radius;
    return [=](float x, float y) {
        float qx = std::fabs(x - cx) - hx;
        float qy = std::fabs(y - cy) - hy;
        float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        // Outside the box shrunk by the radius the hypot term counts, inside it the min term. A 10
        // by 10 square with radius 2 has hx = hy = 3, so its centre gives 0 - 3 - 2 = -5.
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Shape polygon(std::vector<Vec2> points)
{
    return [points = std::move(points)](float x, float y) {
        float best = 1e30f;
        bool inside = false;
        std::size_t n = points.size();
        // Starting j at the last point includes the closing edge. An empty list skips the loop and
        // yields 1e30, which is outside everywhere.
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            Vec2 a = points[j];
            Vec2 b = points[i];
            float ex = b.x - a.x, ey = b.y - a.y;
            float wx = x - a.x, wy = y - a.y;
            // t is the position of the nearest point along the edge, held between its ends. The
            // floor under the squared length keeps a repeated point from dividing by zero.
            float t = std::clamp((wx * ex + wy * ey) / std::max(ex * ex + ey * ey, 1e-12f), 0.0f, 1.0f);
            best = std::min(best, std::hypot(wx - ex * t, wy - ey * t));
            // Even-odd crossing test for the sign.
            if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * ex / ey)
                inside = !inside;
        }
        return inside ? -best : best;
    };
}

Shape capsule(Vec2 a, Vec2 b, float radius)
{
    return [=](float x, float y) {
        float ex = b.x - a.x, ey = b.y - a.y;
        float wx = x - a.x, wy = y - a.y;
        float t = std::clamp((wx * ex + wy * ey) / std::max(ex * ex + ey * ey, 1e-12f), 0.0f, 1.0f);
        return std::hypot(wx - ex * t, wy - ey * t) - radius;
    };
}

Shape unite(Shape a, Shape b)
{
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Shape intersect(Shape a, Shape b)
{
    // The sign is exact, but beyond a corner where both distances are positive the larger one can
    // understate the true distance.
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

Shape subtract(Shape a, Shape b)
{
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

Shape outline(Shape shape, float width)
{
    return [=](float x, float y) { return std::fabs(shape(x, y)) - width * 0.5f; };
}

Shape rotate(Shape shape, float cx, float cy, float radians)
{
    float c = std::cos(radians), s = std::sin(radians);
    return [=](float x, float y) {
        float dx = x - cx, dy = y - cy;
        // The sample point is turned backwards, which turns the shape forwards. With y growing
        // downwards, a positive angle looks clockwise.
        return shape(cx + dx * c + dy * s, cy - dx * s + dy * c);
    };
}

Shape translate(Shape shape, float dx, float dy)
{
    return [=](float x, float y) { return shape(x - dx, y - dy); };
}

Paint solid(Color c)
{
    return [=](float, float) { return c; };
}

Paint linearGradient(Vec2 p0, Color c0, Vec2 p1, Color c1)
{
    float ex = p1.x - p0.x, ey = p1.y - p0.y;
    // Coinciding end points would make the length zero; with the floor t becomes 0 and the paint
    // is c0 throughout.
    float len2 = std::max(ex * ex + ey * ey, 1e-12f);
    return [=](float x, float y) {
        float t = std::clamp(((x - p0.x) * ex + (y - p0.y) * ey) / len2, 0.0f, 1.0f);
        return mix(c0, c1, t);
    };
}

Paint radialGradient(Vec2 centre, float r, Color c0, Color c1)
{
    return [=](float x, float y) {
        float t = std::clamp(std::hypot(x - centre.x, y - centre.y) / r, 0.0f, 1.0f);
        return mix(c0, c1, t);
    };
}

Canvas::Canvas(int width, int height) : m_width(width), m_height(height), m_pixels(std::size_t(width * height) * 4) {}

// Source-over in premultiplied form: alpha 0.5 over alpha 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. The
// position is not checked here, so callers must keep x and y inside the canvas.
void Canvas::blend(int x, int y, const Color& c, float coverage)
{
    float a = c.a * coverage;
    if (a <= 0)
        return;
    float* p = &m_pixels[std::size_t(y * m_width + x) * 4];
    float keep = 1.0f - a;
    p[0] = c.r * a + p[0] * keep;
    p[1] = c.g * a + p[1] * keep;
    p[2] = c.b * a + p[2] * keep;
    p[3] = a + p[3] * keep;
}

void Canvas::fill(const Shape& shape, const Paint& paint, float opacity)
{
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            float px = float(x) + 0.5f, py = float(y) + 0.5f;
            // Coverage of a pixel by an edge at signed distance d, for a straight edge through it.
            float coverage = std::clamp(0.5f - shape(px, py), 0.0f, 1.0f);
            if (coverage > 0)
                blend(x, y, paint(px, py), coverage * opacity);
        }
}

void Canvas::shadow(const Shape& shape, float blur, float dx, float dy, Color color)
{
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            float d = shape(float(x) + 0.5f - dx, float(y) + 0.5f - dy);
            // The falloff comes from the distance alone and spans blur / 2 on either side of the
            // edge: with blur 6 it is full 3 pixels inside and gone 3 pixels outside. The
            // smoothstep below keeps the edge itself at half strength.
            float t = std::clamp(0.5f - d / std::max(blur, 1e-3f), 0.0f, 1.0f);
            blend(x, y, color, t * t * (3.0f - 2.0f * t));
        }
}

void Canvas::paste(const Canvas& other, int x0, int y0)
{
    for (int y = 0; y < other.m_height; ++y)
        for (int x = 0; x < other.m_width; ++x) {
            int tx = x0 + x, ty = y0 + y;
            // Parts that hang over the border are dropped, so the offsets may be negative.
            if (tx < 0 || ty < 0 || tx >= m_width || ty >= m_height)
                continue;
            const float* s = &other.m_pixels[std::size_t(y * other.m_width + x) * 4];
            float* d = &m_pixels[std::size_t(ty * m_width + tx) * 4];
            float keep = 1.0f - s[3];
            for (int c = 0; c < 4; ++c)
                d[c] = s[c] + d[c] * keep;
        }
}

std::vector<std::uint8_t> Canvas::toRgba8() const
{
    std::size_t count = std::size_t(m_width * m_height);
    std::vector<float> colour(count * 3);
    std::vector<bool> known(count);
    for (std::size_t i = 0; i < count; ++i) {
        float a = m_pixels[i * 4 + 3];
        known[i] = a > 0;
        for (int c = 0; c < 3; ++c)
            colour[i * 3 + c] = a > 0 ? m_pixels[i * 4 + c] / a : 0.0f;
    }
    // A few rings of colour bleeding into the transparent border are all filtering ever reads.
    constexpr int kBleedRings = 4;
    for (int ring = 0; ring < kBleedRings; ++ring) {
        // New pixels are marked in a copy, so one pass grows the colour by one ring. Marking them
        // in known would let colour run along the scan direction within a single pass.
        std::vector<bool> next = known;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) {
                std::size_t i = std::size_t(y * m_width + x);
                if (known[i])
                    continue;
                float sum[3] = {0, 0, 0};
                int n = 0;
                for (int oy = -1; oy <= 1; ++oy)
                    for (int ox = -1; ox <= 1; ++ox) {
                        int nx = x + ox, ny = y + oy;
                        if (nx < 0 || ny < 0 || nx >= m_width || ny >= m_height)
                            continue;
                        std::size_t j = std::size_t(ny * m_width + nx);
                        if (!known[j])
                            continue;
                        for (int c = 0; c < 3; ++c)
                            sum[c] += colour[j * 3 + c];
                        ++n;
                    }
                if (n == 0)
                    continue;
                // Only the colour is filled in; the alpha written below still comes from m_pixels,
                // so these pixels stay transparent.
                for (int c = 0; c < 3; ++c)
                    colour[i * 3 + c] = sum[c] / float(n);
                next[i] = true;
            }
        known = std::move(next);
    }
    std::vector<std::uint8_t> out(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        for (int c = 0; c < 3; ++c)
            out[i * 4 + c] = std::uint8_t(std::lround(std::clamp(colour[i * 3 + c], 0.0f, 1.0f) * 255.0f));
        out[i * 4 + 3] = std::uint8_t(std::lround(std::clamp(m_pixels[i * 4 + 3], 0.0f, 1.0f) * 255.0f));
    }
    return out;
}

} // namespace assetgen
