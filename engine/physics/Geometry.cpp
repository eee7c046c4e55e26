/*
 * Answers exact overlap and ray questions for capsules and oriented boxes. The public overlaps
 * calls choose by kind: a capsule against anything comes down to a squared distance from its core
 * segment, compared with the radii, while two boxes go through a separating axis test. raycast
 * picks the capsule or box routine the same way and then applies the distance limit. Rotations and
 * ray directions are taken to have unit length.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr float kParallel = 1e-12f;

float pointBoxDistanceSq(const glm::vec3& p, const glm::vec3& half)
{
    // An axis adds only how far the point sticks out past the face, so a point inside the box has
    // distance 0.
    glm::vec3 out = glm::max(glm::abs(p) - half, glm::vec3(0.0f));
    return glm::dot(out, out);
}

bool withinRadius(float distanceSq, float radius)
{
    float r = radius + kContactSlop;
    return distanceSq <= r * r;
}

// Separating axis test: two boxes are apart exactly when their projections leave a gap on one of
// 15 axes, the three face normals of each box and the nine cross products of their edges.
bool boxesOverlap(const BoxShape& a, const BoxShape& b)
{
    glm::mat3 ra = glm::mat3_cast(a.rotation);
    glm::mat3 rb = glm::mat3_cast(b.rotation);
    glm::vec3 between = b.center - a.center;
    auto separatedAlong = [&](glm::vec3 axis) {
        float lengthSq = glm::dot(axis, axis);
        // Cross products of (nearly) parallel edges give no axis; the face axes cover that case.
        if (lengthSq < 1e-10f)
            return false;
        // Unit length matters because the slop added below is a real distance.
        axis /= std::sqrt(lengthSq);
        float reachA = 0.0f;
        float reachB = 0.0f;
        for (int i = 0; i < 3; ++i) {
            reachA += a.half[i] * std::abs(glm::dot(ra[i], axis));
            reachB += b.half[i] * std::abs(glm::dot(rb[i], axis));
        }
        return std::abs(glm::dot(between, axis)) > reachA + reachB + kContactSlop;
    };
    for (int i = 0; i < 3; ++i)
        if (separatedAlong(ra[i]) || separatedAlong(rb[i]))
            return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separatedAlong(glm::cross(ra[i], rb[j])))
                return false;
    return true;
}

std::optional<RayEntry> raySphere(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& center, float radius)
{
    glm::vec3 oc = origin - center;
    float b = glm::dot(oc, dir);
    float c = glm::dot(oc, oc) - radius * radius;
    // With dir of unit length the quadratic's leading factor is 1. From (0, 0, -5) along +Z at a
    // unit sphere about the origin, b is -5 and c is 24, so disc is 1 and t is 5 - 1 = 4.
    float disc = b * b - c;
    if (disc < 0.0f)
        return std::nullopt;
    float t = -b - std::sqrt(disc);
    // The nearer root is negative when the origin is inside the sphere or already past it; both
    // count as no entry.
    if (t < 0.0f)
        return std::nullopt;
    glm::vec3 normal = radius > 0.0f ? (origin + dir * t - center) / radius : -dir;
    return RayEntry{t, normal};
}

// The side wall of the capsule between its two end caps.
std::optional<RayEntry> rayCylinderWall(const glm::vec3& origin, const glm::vec3& dir, const CapsuleShape& c)
{
    glm::vec3 axis = c.b - c.a;
    float length = glm::length(axis);
    // Needs a and b to differ, which rayCapsule makes sure of before calling.
    axis /= length;
    glm::vec3 oa = origin - c.a;
    glm::vec3 op = oa - glm::dot(oa, axis) * axis;
    glm::vec3 dp = dir - glm::dot(dir, axis) * axis;
    float qa = glm::dot(dp, dp);
    // A ray running along the axis can enter only through a cap.
    if (qa < kParallel)
        return std::nullopt;
    float qb = 2.0f * glm::dot(op, dp);
    float qc = glm::dot(op, op) - c.radius * c.radius;
    float disc = qb * qb - 4.0f * qa * qc;
    if (disc < 0.0f)
        return std::nullopt;
    float t = (-qb - std::sqrt(disc)) / (2.0f * qa);
    if (t < 0.0f)
        return std::nullopt;
    float along = glm::dot(oa + dir * t, axis);
    if (along < 0.0f || along > length)
        return std::nullopt;
    return RayEntry{t, glm::normalize(op + dp * t)};
}

std::optional<RayEntry> rayCapsule(const glm::vec3& origin, const glm::vec3& dir, const CapsuleShape& c)
{
    // Tested up front because the pieces alone would mislead: a ray starting inside the wall could
    // still meet the surface of a cap sphere that lies within the capsule.
    if (segmentSegmentDistanceSq(origin, origin, c.a, c.b) < c.radius * c.radius)
        return std::nullopt;
    std::optional<RayEntry> best = raySphere(origin, dir, c.a, c.radius);
    if (c.a == c.b)
        return best;
    for (auto hit : {raySphere(origin, dir, c.b, c.radius), rayCylinderWall(origin, dir, c)})
        if (hit && (!best || hit->distance < best->distance))
            best = hit;
    return best;
}

std::optional<RayEntry> rayBox(const glm::vec3& origin, const glm::vec3& dir, const BoxShape& box)
{
    glm::quat toLocal = glm::inverse(box.rotation);
    glm::vec3 o = toLocal * (origin - box.center);
    glm::vec3 d = toLocal * dir;
    float enter = -INFINITY;
    float leave = INFINITY;
    glm::vec3 localNormal{0.0f};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them: it misses if it starts outside
        // the slab, and otherwise the axis sets no limit.
        if (std::abs(d[i]) < kParallel) {
            if (std::abs(o[i]) > box.half[i])
                return std::nullopt;
            continue;
        }
        float t1 = (-box.half[i] - o[i]) / d[i];
        float t2 = (box.half[i] - o[i]) / d[i];
        if (t1 > t2)
            std::swap(t1, t2);
        // The last slab entered is where the ray enters the box, and its face gives the normal:
        // moving towards +X, the ray comes in through the -X face.
        if (t1 > enter) {
            enter = t1;
            localNormal = glm::vec3(0.0f);
            localNormal[i] = d[i] > 0.0f ? -1.0f : 1.0f;
        }
        leave = std::min(leave, t2);
    }
    // enter < 0: the ray starts inside the box, or the box lies behind it.
    if (enter > leave || enter < 0.0f)
        return std::nullopt;
    return RayEntry{enter, box.rotation * localNormal};
}

} // namespace

Aabb WorldShape::bounds() const
{
    if (kind == Kind::Capsule) {
        glm::vec3 r(capsule.radius);
        return {glm::min(capsule.a, capsule.b) - r, glm::max(capsule.a, capsule.b) + r};
    }
    glm::mat3 rot = glm::mat3_cast(box.rotation);
    glm::vec3 extent{0.0f};
    // Each rotated half edge adds its absolute reach: half extents of 1 turned 45 degrees about Y
    // reach 0.71 + 0.71, about 1.41, in X and Z.
    for (int i = 0; i < 3; ++i)
        extent += glm::abs(rot[i]) * box.half[i];
    return {box.center - extent, box.center + extent};
}

float segmentSegmentDistanceSq(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& q0, const glm::vec3& q1)
{
    // Minimises |p0 + s·d1 − (q0 + t·d2)|² over s, t in [0, 1].
    glm::vec3 d1 = p1 - p0;
    glm::vec3 d2 = q1 - q0;
    glm::vec3 r = p0 - q0;
    float a = glm::dot(d1, d1);
    float e = glm::dot(d2, d2);
    float f = glm::dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= kParallel && e <= kParallel) {
        return glm::dot(r, r);
    } else if (a <= kParallel) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= kParallel) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            // Near-parallel segments give no reliable solution here, so s starts at 0 and the
            // steps below find the t that goes with it.
            s = denom > kParallel ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            // The best t for this s. If it falls outside [0, 1] it is clamped and s is solved
            // again for that end, since the old s was matched to a point off the segment.
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    glm::vec3 gap = p0 + d1 * s - (q0 + d2 * t);
    return glm::dot(gap, gap);
}

float segmentBoxDistanceSq(const glm::vec3& a, const glm::vec3& b, const BoxShape& box)
{
    glm::quat toLocal = glm::inverse(box.rotation);
    glm::vec3 s = toLocal * (a - box.center);
    glm::vec3 d = toLocal * (b - a);
    const glm::vec3& h = box.half;
    // Between the points where the segment crosses a face plane, the squared distance is one quadratic.
    std::array<float, 8> cuts{};
    int count = 0;
    cuts[std::size_t(count++)] = 0.0f;
    cuts[std::size_t(count++)] = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < kParallel)
            continue;
        for (float side : {-h[i], h[i]}) {
            float t = (side - s[i]) / d[i];
            if (t > 0.0f && t < 1.0f)
                cuts[std::size_t(count++)] = t;
        }
    }
    // At most eight entries: an insertion sort is all it takes.
    for (int k = 1; k < count; ++k)
        for (int m = k; m > 0 && cuts[std::size_t(m - 1)] > cuts[std::size_t(m)]; --m)
            std::swap(cuts[std::size_t(m - 1)], cuts[std::size_t(m)]);
    float best = std::min(pointBoxDistanceSq(s, h), pointBoxDistanceSq(s + d, h));
    for (int k = 0; k + 1 < count; ++k) {
        float t0 = cuts[std::size_t(k)];
        float t1 = cuts[std::size_t(k + 1)];
        // No face plane is crossed inside an interval, so its midpoint tells for the whole of it
        // which axes are outside and past which face.
        glm::vec3 mid = s + d * (0.5f * (t0 + t1));
        float qa = 0.0f;
        float qb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(mid[i]) <= h[i])
                continue;
            float face = mid[i] > 0.0f ? h[i] : -h[i];
            qa += d[i] * d[i];
            qb += 2.0f * (s[i] - face) * d[i];
        }
        // qa is 0 when the distance is constant over the interval, so its start will do. With half
        // extents 1, s (-3, 2, 0) and d (6, 0, 0), the middle interval starts at t = 1/3, point
        // (-1, 2, 0), squared distance 1.
        float t = qa > 0.0f ? std::clamp(-qb / (2.0f * qa), t0, t1) : t0;
        best = std::min(best, pointBoxDistanceSq(s + d * t, h));
    }
    return best;
}

bool overlaps(const CapsuleShape& c, const WorldShape& s)
{
    if (s.kind == WorldShape::Kind::Capsule)
        return withinRadius(segmentSegmentDistanceSq(c.a, c.b, s.capsule.a, s.capsule.b), c.radius + s.capsule.radius);
    return withinRadius(segmentBoxDistanceSq(c.a, c.b, s.box), c.radius);
}

bool overlaps(const BoxShape& b, const WorldShape& s)
{
    if (s.kind == WorldShape::Kind::Box)
        return boxesOverlap(b, s.box);
    return withinRadius(segmentBoxDistanceSq(s.capsule.a, s.capsule.b, b), s.capsule.radius);
}

bool overlaps(const WorldShape& s, const WorldShape& t)
{
    return s.kind == WorldShape::Kind::Capsule ? overlaps(s.capsule, t) : overlaps(s.box, t);
}

std::optional<RayEntry> raycast(const WorldShape& s, const glm::vec3& origin, const glm::vec3& dir, float maxDistance)
{
    std::optional<RayEntry> hit =
        s.kind == WorldShape::Kind::Capsule ? rayCapsule(origin, dir, s.capsule) : rayBox(origin, dir, s.box);
    if (hit && hit->distance > maxDistance)
        return std::nullopt;
    return hit;
}

} // namespace engine
