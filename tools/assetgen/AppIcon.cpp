#include "tools/assetgen/AppIcon.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

constexpr float kIconPi = 3.14159265f;

} // namespace

Canvas drawAppIcon(int size)
{
    Canvas c(size, size);
    // Designed on a 512 grid; every length scales, so small sizes keep their proportions.
    const float u = float(size) / 512.0f;
    auto at = [u](float v) { return v * u; };
    const float soft = std::max(1.0f, at(10));

    Shape tile = roundedRect(at(32), at(32), at(480), at(480), at(96));
    c.shadow(tile, soft, 0, at(8), hex(0x2A3A4A, 0.35f));
    c.fill(tile, linearGradient({0, at(32)}, hex(0x7EC8F0), {0, at(400)}, hex(0xFCE3B0)));

    // The sun, with short rays: the focus timer's clock face.
    Vec2 sun{at(340), at(170)};
    for (int i = 0; i < 12; ++i) {
        float a = float(i) * kIconPi / 6.0f;
        Vec2 from{sun.x + std::cos(a) * at(78), sun.y + std::sin(a) * at(78)};
        Vec2 to{sun.x + std::cos(a) * at(104), sun.y + std::sin(a) * at(104)};
        c.fill(intersect(tile, capsule(from, to, at(9))), solid(hex(0xFFD35A)));
    }
    c.fill(circle(sun.x, sun.y, at(64)), radialGradient(sun, at(64), hex(0xFFF2A8), hex(0xFFB83D)));

    // The little world: a grassy round island with a tree on it.
    Shape ground = intersect(tile, circle(at(256), at(700), at(390)));
    c.fill(ground, linearGradient({0, at(310)}, hex(0x8FD16A), {0, at(480)}, hex(0x4E9A45)));
    c.fill(intersect(ground, outline(circle(at(256), at(700), at(390)), at(14))), solid(hex(0xB6E38A)));
    Shape trunk = roundedRect(at(150), at(250), at(182), at(350), at(10));
    c.fill(trunk, solid(hex(0x8A5A3A)));
    Shape crown = unite(circle(at(166), at(230), at(62)),
                        unite(circle(at(120), at(262), at(40)), circle(at(212), at(262), at(40))));
    c.shadow(crown, soft, 0, at(6), hex(0x2F5A2A, 0.3f));
    c.fill(crown, radialGradient({at(150), at(200)}, at(110), hex(0x7ACB5A), hex(0x3E8C3E)));
    c.fill(circle(at(146), at(206), at(16)), solid(hex(0xFFFFFF, 0.25f)));

    c.fill(outline(tile, std::max(1.0f, at(6))), solid(hex(0xFFFFFF, 0.35f)));
    return c;
}

} // namespace assetgen
