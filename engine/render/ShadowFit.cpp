#include "engine/render/ShadowFit.h"

#include <algorithm>
#include <bit>

namespace engine {

namespace {

struct Plane {
    glm::vec3 normal;
    float offset; // inside where dot(normal, p) + offset >= 0
};

// Cuts the segment a..b to the part where every plane holds; false when nothing is left.
bool clipToPlanes(glm::vec3& a, glm::vec3& b, const Plane* planes, int count)
{
    float t0 = 0.0f, t1 = 1.0f;
    glm::vec3 d = b - a;
    for (int i = 0; i < count; ++i) {
        float at = glm::dot(planes[i].normal, a) + planes[i].offset;
        float slope = glm::dot(planes[i].normal, d);
        if (slope == 0.0f) {
            if (at < 0.0f)
                return false;
            continue;
        }
        float t = -at / slope;
        if (slope > 0.0f)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1)
        return false;
    glm::vec3 start = a;
    a = start + d * t0;
    b = start + d * t1;
    return true;
}

// The box around the overlap of a hexahedron (corners: one face 0-3 in order around it, the
// opposite face 4-7 the same way) and a box: its corners and edges cut by each other.
Bounds overlap(const glm::vec3 (&corners)[8], const Bounds& box)
{
    Bounds out;
    if (box.empty())
        return out;
    glm::vec3 centre(0.0f);
    for (const glm::vec3& c : corners)
        centre += c * 0.125f;
    Plane hull[6];
    const int faces[6][3] = {{0, 1, 2}, {4, 5, 6}, {0, 1, 5}, {2, 3, 7}, {0, 3, 7}, {1, 2, 6}};
    for (int f = 0; f < 6; ++f) {
        glm::vec3 a = corners[faces[f][0]], b = corners[faces[f][1]], c = corners[faces[f][2]];
        glm::vec3 n = glm::cross(b - a, c - a);
        float offset = -glm::dot(n, a);
        // Turned to face the inside, whichever way round the corners run.
        if (glm::dot(n, centre) + offset < 0.0f) {
            n = -n;
            offset = -offset;
        }
        hull[f] = {n, offset};
    }
    Plane slabs[6];
    for (int axis = 0; axis < 3; ++axis) {
        glm::vec3 n(0.0f);
        n[axis] = 1.0f;
        slabs[axis * 2] = {n, -box.min[axis]};
        slabs[axis * 2 + 1] = {-n, box.max[axis]};
    }
    const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : edges) {
        glm::vec3 a = corners[e[0]], b = corners[e[1]];
        if (clipToPlanes(a, b, slabs, 6)) {
            out.add(a);
            out.add(b);
        }
    }
    for (int i = 0; i < 8; ++i)
        for (int axis = 0; axis < 3; ++axis) {
            if (i & (1 << axis))
                continue;
            auto corner = [&](int k) {
                return glm::vec3((k & 1) ? box.max.x : box.min.x, (k & 2) ? box.max.y : box.min.y,
                                 (k & 4) ? box.max.z : box.min.z);
            };
            glm::vec3 a = corner(i), b = corner(i | (1 << axis));
            if (clipToPlanes(a, b, hull, 6)) {
                out.add(a);
                out.add(b);
            }
        }
    return out;
}

} // namespace

Bounds intersect(const Bounds& a, const Bounds& b)
{
    Bounds out;
    if (a.empty() || b.empty())
        return out;
    glm::vec3 lo = glm::max(a.min, b.min), hi = glm::min(a.max, b.max);
    if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z)
        return out;
    out.add(lo);
    out.add(hi);
    return out;
}

Bounds seenRegion(const glm::mat4& viewProjection, const glm::ivec4& viewport, const std::vector<glm::ivec4>& covered,
                  const Bounds& receivers, float distance)
{
    // What the largest covered rectangle leaves of the viewport: up to four strips around it.
    glm::ivec2 vLo(viewport.x, viewport.y), vHi = vLo + glm::ivec2(viewport.z, viewport.w);
    std::vector<glm::ivec4> strips{{vLo.x, vLo.y, vHi.x, vHi.y}};
    const glm::ivec4* largest = nullptr;
    for (const glm::ivec4& r : covered)
        if (!largest || std::int64_t(r.z) * r.w > std::int64_t(largest->z) * largest->w)
            largest = &r;
    if (largest) {
        glm::ivec2 lo = glm::clamp(glm::ivec2(largest->x, largest->y), vLo, vHi);
        glm::ivec2 hi = glm::clamp(glm::ivec2(largest->x + largest->z, largest->y + largest->w), vLo, vHi);
        if (hi.x > lo.x && hi.y > lo.y)
            strips = {{vLo.x, vLo.y, vHi.x, lo.y},
                      {vLo.x, hi.y, vHi.x, vHi.y},
                      {vLo.x, lo.y, lo.x, hi.y},
                      {hi.x, lo.y, vHi.x, hi.y}};
    }
    glm::mat4 inverse = glm::inverse(viewProjection);
    auto unproject = [&](glm::vec2 ndc, float z) {
        glm::vec4 p = inverse * glm::vec4(ndc, z, 1.0f);
        return glm::vec3(p) / p.w;
    };
    glm::vec3 axis = glm::normalize(unproject({0, 0}, 1.0f) - unproject({0, 0}, -1.0f));
    Bounds seen;
    for (const glm::ivec4& s : strips) {
        if (s.z <= s.x || s.w <= s.y)
            continue;
        glm::vec2 lo = (glm::vec2(s.x, s.y) - glm::vec2(vLo)) / glm::vec2(viewport.z, viewport.w) * 2.0f - 1.0f;
        glm::vec2 hi = (glm::vec2(s.z, s.w) - glm::vec2(vLo)) / glm::vec2(viewport.z, viewport.w) * 2.0f - 1.0f;
        // The strip's frustum, its far face where the shadow distance ends it: near corners 0-3, far 4-7.
        // That face is a plane across the view at the distance, so it holds the whole ball of it.
        glm::vec3 corners[8];
        const glm::vec2 ndc[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
        for (int i = 0; i < 4; ++i) {
            glm::vec3 nearPoint = unproject(ndc[i], -1.0f), farPoint = unproject(ndc[i], 1.0f);
            float depth = glm::dot(farPoint - nearPoint, axis);
            corners[i] = nearPoint;
            corners[i + 4] = depth > distance ? nearPoint + (farPoint - nearPoint) * (distance / depth) : farPoint;
        }
        seen.add(overlap(corners, receivers));
    }
    return seen;
}

int shadowResolution(const glm::mat4& viewProjection, const glm::ivec4& viewport, const Bounds& region)
{
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner((i & 1) ? region.max.x : region.min.x, (i & 2) ? region.max.y : region.min.y,
                         (i & 4) ? region.max.z : region.min.z);
        glm::vec4 clip = viewProjection * glm::vec4(corner, 1.0f);
        // A corner behind the eye: the region reaches past the screen's edges.
        if (clip.w <= 0.0f) {
            lo = glm::vec2(-1.0f);
            hi = glm::vec2(1.0f);
            break;
        }
        lo = glm::min(lo, glm::vec2(clip) / clip.w);
        hi = glm::max(hi, glm::vec2(clip) / clip.w);
    }
    lo = glm::clamp(lo, -1.0f, 1.0f);
    hi = glm::clamp(hi, -1.0f, 1.0f);
    glm::vec2 pixels = (hi - lo) * 0.5f * glm::vec2(viewport.z, viewport.w);
    auto span = unsigned(std::max(1.0f, std::max(pixels.x, pixels.y)));
    return std::clamp(int(std::bit_ceil(span)), kMinShadowMap, kMaxShadowMap);
}

} // namespace engine
