/*
 * Generates the vertices and triangles of the built-in shapes and keeps one shared default copy of
 * each. Round shapes are profiles of radius and height revolved about the Y axis, closed with flat
 * caps where needed, while box, plane and quad are laid out directly. A local Geometry collects
 * the vertices and indices, turns each triangle to agree with its normals, and finally moves both
 * arrays into a Mesh. Names resolve through a table to a type, and from there to the cached mesh.
 */
#include "engine/render/Primitives.h"

#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

// One point of the outline that lathe() turns into a ring of vertices. `v` is the texture
// coordinate along the outline; the other one comes from the angle.
struct ProfilePoint {
    float radius;
    float y;
    glm::vec2 normal; // (outward, up)
    float v;
};

class Geometry {
public:
    // Normalises the normal, so callers may pass any length but zero, and returns the index that
    // triangle() and quad() take.
    std::uint32_t add(glm::vec3 p, glm::vec3 n, glm::vec2 uv)
    {
        vertices.push_back({p, glm::normalize(n), glm::vec4(1.0f), uv});
        return std::uint32_t(vertices.size() - 1);
    }
    // Adds a triangle facing the way its vertex normals point, whatever order the corners came in.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c)
    {
        const Vertex &va = vertices[a], &vb = vertices[b], &vc = vertices[c];
        glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
        // The cross product vanishes when corners coincide, as at a sphere's pole or a cone's apex
        // where a whole ring shrinks to a point. Those triangles have no area and are left out.
        if (glm::dot(face, face) < 1e-12f)
            return;
        // Corners (0,0,0), (1,0,0), (0,0,1) give a face of (0,-1,0); with normals pointing up the
        // dot product is -3, so two corners are swapped and the triangle faces up.
        if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f)
            std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
    {
        // The corners must run around the outline, in either direction, because the split is along
        // the diagonal from a to c.
        triangle(a, b, c);
        triangle(a, c, d);
    }

    // Revolves a profile (bottom to top) about the Y axis.
    void lathe(const std::vector<ProfilePoint>& profile, int segments)
    {
        auto first = std::uint32_t(vertices.size());
        // Each ring has one vertex more than it has segments: the first and last share a position
        // but carry texture coordinates 0 and 1, so the texture closes at the seam. With 8
        // segments a ring holds 9 vertices, and row 1, column 2 is first + 11.
        int ring = segments + 1;
        for (const ProfilePoint& p : profile)
            for (int s = 0; s <= segments; ++s) {
                float a = glm::two_pi<float>() * float(s) / float(segments);
                float c = std::cos(a), sn = std::sin(a);
                add({p.radius * c, p.y, p.radius * sn}, {p.normal.x * c, p.normal.y, p.normal.x * sn},
                    {float(s) / float(segments), p.v});
            }
        for (std::size_t i = 0; i + 1 < profile.size(); ++i)
            for (int s = 0; s < segments; ++s) {
                auto at = [&](std::size_t row, int col) { return first + std::uint32_t(row * ring + col); };
                quad(at(i, s), at(i + 1, s), at(i + 1, s + 1), at(i, s + 1));
            }
    }

    void cap(float radius, float y, float facing, int segments)
    {
        // A cap has its own centre and rim vertices instead of reusing the side's ring, because
        // its normals point straight up or down.
        std::uint32_t centre = add({0, y, 0}, {0, facing, 0}, {0.5f, 0.5f});
        auto first = std::uint32_t(vertices.size());
        for (int s = 0; s <= segments; ++s) {
            float a = glm::two_pi<float>() * float(s) / float(segments);
            add({radius * std::cos(a), y, radius * std::sin(a)}, {0, facing, 0},
                {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int s = 0; s < segments; ++s)
            triangle(centre, first + std::uint32_t(s), first + std::uint32_t(s + 1));
    }

    // A hemisphere's rings, bottom to top (dir < 0: pole to equator; dir > 0: equator to pole), offset by `dy`.
    static void hemisphere(std::vector<ProfilePoint>& out, float radius, float dy, float dir, int rings, float v0,
                           float dv)
    {
        for (int r = 0; r <= rings; ++r) {
            float t = float(r) / float(rings);
            // The angle above or below the equator. For a lower half with radius 0.5, no offset
            // and 2 rings it runs 90, 45, 0 degrees, giving (radius, y) of (0, -0.5), (0.354,
            // -0.354) and (0.5, 0).
            float phi = (dir > 0 ? t : 1.0f - t) * glm::half_pi<float>();
            float c = std::cos(phi), s = std::sin(phi);
            out.push_back({radius * c, dy + dir * radius * s, {c, dir * s}, v0 + dv * t});
        }
    }

    // Moves both arrays out, so it is the last call made on a Geometry.
    MeshPtr mesh() { return std::make_shared<Mesh>(std::move(vertices), std::move(indices)); }

    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

MeshPtr makeBox()
{
    Geometry g;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Each face adds four vertices of its own, 24 in all, so that the edges stay hard.
    for (const glm::vec3& n : normals) {
        // Two axes spanning the face.
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        // `u` is never parallel to `n`, so `w` has unit length: for n = (0,1,0) and u = (1,0,0) it
        // is (0,0,-1).
        glm::vec3 w = glm::cross(n, u);
        glm::vec3 c = n * 0.5f;
        std::uint32_t a = g.add(c - u * 0.5f - w * 0.5f, n, {0, 0});
        std::uint32_t b = g.add(c + u * 0.5f - w * 0.5f, n, {1, 0});
        std::uint32_t d = g.add(c + u * 0.5f + w * 0.5f, n, {1, 1});
        std::uint32_t e = g.add(c - u * 0.5f + w * 0.5f, n, {0, 1});
        g.quad(a, b, d, e);
    }
    return g.mesh();
}

MeshPtr makePlane()
{
    Geometry g;
    constexpr int kCells = 10;
    // Ten cells need 11 vertices a side, from -5 to 5, stored row by row: the vertex at x = 2, z =
    // 1 has index 13.
    for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x)
            g.add({float(x) - 5.0f, 0.0f, float(z) - 5.0f}, {0, 1, 0}, {float(x) / kCells, float(z) / kCells});
    for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x) {
            auto at = [](int cx, int cz) { return std::uint32_t(cz * (kCells + 1) + cx); };
            g.quad(at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z + 1));
        }
    return g.mesh();
}

MeshPtr makeQuad()
{
    Geometry g;
    glm::vec3 n(0, 0, -1);
    // The language leaves the order of these add() calls open, but each index still lands in its
    // own parameter, so the corners keep their order around the quad.
    g.quad(g.add({-0.5f, -0.5f, 0}, n, {0, 0}), g.add({0.5f, -0.5f, 0}, n, {1, 0}), g.add({0.5f, 0.5f, 0}, n, {1, 1}),
           g.add({-0.5f, 0.5f, 0}, n, {0, 1}));
    return g.mesh();
}

} // namespace

MeshPtr Primitives::build(PrimitiveType type, int segments)
{
    segments = std::max(segments, 3);
    // Rings in each hemisphere follow the segment count but stay at 2 or more: 8 segments give 2,
    // and 16 give 4.
    int rings = std::max(segments / 4, 2);
    Geometry g;
    switch (type) {
    case PrimitiveType::Box:
        return makeBox();
    case PrimitiveType::Plane:
        return makePlane();
    case PrimitiveType::Quad:
        return makeQuad();
    case PrimitiveType::Sphere: {
        std::vector<ProfilePoint> profile;
        Geometry::hemisphere(profile, 0.5f, 0.0f, -1.0f, rings, 0.0f, 0.5f);
        profile.pop_back(); // the equator is shared with the upper half
        Geometry::hemisphere(profile, 0.5f, 0.0f, 1.0f, rings, 0.5f, 0.5f);
        g.lathe(profile, segments);
        return g.mesh();
    }
    case PrimitiveType::Capsule: {
        std::vector<ProfilePoint> profile;
        Geometry::hemisphere(profile, 0.5f, -0.5f, -1.0f, rings, 0.0f, 0.25f);
        // Both equators are kept here, at y = -0.5 and y = 0.5: the band lathe() builds between
        // them is the straight side, and it takes the texture from 0.25 to 0.75.
        Geometry::hemisphere(profile, 0.5f, 0.5f, 1.0f, rings, 0.75f, 0.25f);
        g.lathe(profile, segments);
        return g.mesh();
    }
    case PrimitiveType::Cylinder:
        g.lathe({{0.5f, -1.0f, {1, 0}, 0.0f}, {0.5f, 1.0f, {1, 0}, 1.0f}}, segments);
        g.cap(0.5f, 1.0f, 1.0f, segments);
        g.cap(0.5f, -1.0f, -1.0f, segments);
        return g.mesh();
    case PrimitiveType::Cone: {
        // The side normal leans up by the slope: (height, radius) normalised.
        glm::vec2 n = glm::normalize(glm::vec2(1.0f, 0.5f));
        // The apex is a full ring of radius zero, so each segment has its own slanted normals
        // there rather than one shared normal.
        g.lathe({{0.5f, -0.5f, n, 0.0f}, {0.0f, 0.5f, n, 1.0f}}, segments);
        g.cap(0.5f, -0.5f, -1.0f, segments);
        return g.mesh();
    }
    }
    return g.mesh();
}

bool Primitives::parse(std::string_view name, PrimitiveType& out)
{
    // Matching is exact and case-sensitive, and `out` is written only when a name matches.
    static constexpr std::array<std::pair<std::string_view, PrimitiveType>, 7> kNames{{
        {"box", PrimitiveType::Box},
        {"sphere", PrimitiveType::Sphere},
        {"cylinder", PrimitiveType::Cylinder},
        {"cone", PrimitiveType::Cone},
        {"capsule", PrimitiveType::Capsule},
        {"plane", PrimitiveType::Plane},
        {"quad", PrimitiveType::Quad},
    }};
    for (const auto& [n, t] : kNames)
        if (n == name) {
            out = t;
            return true;
        }
    return false;
}

MeshPtr Primitives::get(PrimitiveType type)
{
    // Indexed by the enum's value, so a new PrimitiveType needs a larger array here as well as an
    // entry in the name table.
    static std::array<MeshPtr, 7> cache;
    MeshPtr& slot = cache[std::size_t(type)];
    if (!slot)
        slot = build(type);
    return slot;
}

MeshPtr Primitives::byName(std::string_view name)
{
    PrimitiveType type;
    return parse(name, type) ? get(type) : nullptr;
}

} // namespace engine
