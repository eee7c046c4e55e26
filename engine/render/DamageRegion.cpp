#include "engine/render/DamageRegion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

std::int64_t areaOf(const glm::ivec4& r)
{
    return std::int64_t(r.z) * r.w;
}

glm::ivec4 around(const glm::ivec4& a, const glm::ivec4& b)
{
    glm::ivec2 lo = glm::min(glm::ivec2(a.x, a.y), glm::ivec2(b.x, b.y));
    glm::ivec2 hi = glm::max(glm::ivec2(a.x + a.z, a.y + a.w), glm::ivec2(b.x + b.z, b.y + b.w));
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The pixels one rectangle around both would draw beyond what the two draw.
std::int64_t growth(const glm::ivec4& a, const glm::ivec4& b)
{
    return areaOf(around(a, b)) - areaOf(a) - areaOf(b) + areaOf(intersectPixels(a, b));
}

// Each rectangle is a walk of the frame's draws; one of this many pixels costs about as much.
constexpr std::int64_t kPixelsWorthAWalk = 64 * 64;

} // namespace

glm::ivec4 intersectPixels(const glm::ivec4& a, const glm::ivec4& b)
{
    glm::ivec2 lo = glm::max(glm::ivec2(a.x, a.y), glm::ivec2(b.x, b.y));
    glm::ivec2 hi = glm::min(glm::ivec2(a.x + a.z, a.y + a.w), glm::ivec2(b.x + b.z, b.y + b.w));
    if (hi.x <= lo.x || hi.y <= lo.y)
        return glm::ivec4(0);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::ivec4 screenRect(const Bounds& box, const glm::mat4& toClip, const glm::ivec4& viewport)
{
    if (box.empty())
        return glm::ivec4(0);
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner) {
        glm::vec3 p((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                    (corner & 4) ? box.max.z : box.min.z);
        glm::vec4 clip = toClip * glm::vec4(p, 1.0f);
        // Behind (or at) the eye the projection folds over: claim the whole view.
        if (clip.w <= 1e-6f)
            return viewport;
        glm::vec2 ndc = glm::vec2(clip) / clip.w;
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
    }
    glm::vec2 origin(viewport.x, viewport.y), extent(viewport.z, viewport.w);
    glm::vec2 pxLo = origin + (lo * 0.5f + 0.5f) * extent, pxHi = origin + (hi * 0.5f + 0.5f) * extent;
    // Far outside the view the floats would overflow an int: cut to the view first.
    pxLo = glm::clamp(pxLo, origin - 2.0f, origin + extent + 2.0f);
    pxHi = glm::clamp(pxHi, origin - 2.0f, origin + extent + 2.0f);
    glm::ivec2 a(glm::floor(pxLo) - 1.0f), b(glm::ceil(pxHi) + 1.0f);
    return intersectPixels({a.x, a.y, b.x - a.x, b.y - a.y}, viewport);
}

void subtractPixels(const glm::ivec4& from, const glm::ivec4& hole, std::vector<glm::ivec4>& out)
{
    glm::ivec4 cut = intersectPixels(from, hole);
    if (cut.z == 0) {
        if (from.z > 0 && from.w > 0)
            out.push_back(from);
        return;
    }
    int top = from.y + from.w, cutTop = cut.y + cut.w;
    // Full-width bands below and above the hole, then the pieces left and right of it.
    if (cut.y > from.y)
        out.push_back({from.x, from.y, from.z, cut.y - from.y});
    if (top > cutTop)
        out.push_back({from.x, cutTop, from.z, top - cutTop});
    if (cut.x > from.x)
        out.push_back({from.x, cut.y, cut.x - from.x, cut.w});
    if (from.x + from.z > cut.x + cut.z)
        out.push_back({cut.x + cut.z, cut.y, from.x + from.z - cut.x - cut.z, cut.w});
}

void DamageRegion::add(const glm::ivec4& pixels)
{
    glm::ivec4 r = intersectPixels(pixels, {0, 0, m_target.x, m_target.y});
    if (r.z > 0 && r.w > 0)
        m_rects.push_back(r);
}

void DamageRegion::addOutside(const glm::ivec4& from, const std::vector<glm::ivec4>& holes)
{
    // The largest holes first: the pieces are capped, and small holes save the least.
    std::vector<glm::ivec4> bySize = holes;
    std::stable_sort(bySize.begin(), bySize.end(),
                     [](const glm::ivec4& a, const glm::ivec4& b) { return areaOf(a) > areaOf(b); });
    std::vector<glm::ivec4> pieces{from}, next;
    for (const glm::ivec4& hole : bySize) {
        next.clear();
        for (const glm::ivec4& piece : pieces)
            subtractPixels(piece, hole, next);
        pieces.swap(next);
        // Past a few pieces more holes save little: keep the rest drawn.
        if (pieces.size() > kMaxRects)
            break;
    }
    for (const glm::ivec4& piece : pieces)
        add(piece);
}

void DamageRegion::merge()
{
    for (;;) {
        std::size_t bestA = 0, bestB = 0;
        std::int64_t best = std::numeric_limits<std::int64_t>::max();
        for (std::size_t a = 0; a < m_rects.size(); ++a)
            for (std::size_t b = a + 1; b < m_rects.size(); ++b)
                if (std::int64_t g = growth(m_rects[a], m_rects[b]); g < best) {
                    best = g;
                    bestA = a;
                    bestB = b;
                }
        if (m_rects.size() < 2 || (best > kPixelsWorthAWalk && m_rects.size() <= kMaxRects))
            return;
        m_rects[bestA] = around(m_rects[bestA], m_rects[bestB]);
        m_rects.erase(m_rects.begin() + std::ptrdiff_t(bestB));
    }
}

glm::ivec4 DamageRegion::bounds() const
{
    if (m_rects.empty())
        return glm::ivec4(0);
    glm::ivec4 all = m_rects.front();
    for (const glm::ivec4& r : m_rects)
        all = around(all, r);
    return all;
}

std::int64_t DamageRegion::area() const
{
    std::int64_t sum = 0;
    for (const glm::ivec4& r : m_rects)
        sum += areaOf(r);
    return sum;
}

} // namespace engine
