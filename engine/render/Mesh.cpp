/*
 * Holds triangle geometry and the builder that assembles it. MeshBuilder gathers parts into one
 * vertex and index list, and building moves these into a Mesh, whose setGeometry computes the
 * bounds and raises the version that tells GPU copies to refresh.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {

std::uint64_t nextMeshId()
{
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}

} // namespace

Bounds Bounds::transformed(const glm::mat4& m) const
{
    Bounds out;
    // An empty box stays empty; its inverted limits would otherwise turn into a huge real one.
    if (empty())
        return out;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the corner: 5 is binary 101, so max.x, min.y, max.z. All eight
        // are needed, as a rotation can make any of them the outermost.
        glm::vec3 corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
        out.add(glm::vec3(m * glm::vec4(corner, 1.0f)));
    }
    return out;
}

Mesh::Mesh() : m_id(nextMeshId()) {}

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) : m_id(nextMeshId())
{
    setGeometry(std::move(vertices), std::move(indices));
}

void Mesh::setGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices)
{
    // The same geometry again (a rebuilt list of widgets, most of them unchanged) keeps its version, so
    // GPU copies are not sent again.
    if (m_version > 0 && indices == m_indices && vertices.size() == m_vertices.size() &&
        std::equal(vertices.begin(), vertices.end(), m_vertices.begin(), [](const Vertex& a, const Vertex& b) {
            return a.position == b.position && a.normal == b.normal && a.color == b.color && a.uv == b.uv;
        }))
        return;
    m_vertices = std::move(vertices);
    m_indices = std::move(indices);
    // Bounds only grow, so the old box must be dropped before the new vertices are added.
    m_bounds = Bounds();
    for (const Vertex& v : m_vertices)
        m_bounds.add(v.position);
    ++m_version;
}

void MeshBuilder::append(const Mesh& mesh, const glm::mat4& transform, const glm::vec4& tint)
{
    // The inverse transpose keeps normals at right angles to their surface under uneven scaling,
    // where the plain matrix would tilt them.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // The part's indices count from its own first vertex, so they are shifted by the vertices
    // already here.
    auto base = std::uint32_t(m_vertices.size());
    m_vertices.reserve(m_vertices.size() + mesh.vertices().size());
    for (Vertex v : mesh.vertices()) {
        v.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        glm::vec3 n = normalMatrix * v.normal;
        float len = glm::length(n);
        // A normal that comes out with no length cannot be normalised, so it points up instead.
        v.normal = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
        v.color *= tint;
        m_vertices.push_back(v);
    }
    // A mirroring transform turns the triangles inside out; swap two corners to keep them facing out.
    bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    const auto& idx = mesh.indices();
    m_indices.reserve(m_indices.size() + idx.size());
    // Takes whole triples only: of 7 indices the last is left out.
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        m_indices.push_back(base + idx[i]);
        m_indices.push_back(base + idx[mirrored ? i + 2 : i + 1]);
        m_indices.push_back(base + idx[mirrored ? i + 1 : i + 2]);
    }
}

// The normal follows the corner order a, b, c; a triangle without area gets the up vector.
void MeshBuilder::addFlatTriangle(const Vertex& a, const Vertex& b, const Vertex& c)
{
    glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    float len = glm::length(n);
    n = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
    auto base = std::uint32_t(m_vertices.size());
    for (Vertex v : {a, b, c}) {
        v.normal = n;
        m_vertices.push_back(v);
    }
    m_indices.insert(m_indices.end(), {base, base + 1, base + 2});
}

MeshPtr MeshBuilder::build()
{
    auto mesh = std::make_shared<Mesh>(std::move(m_vertices), std::move(m_indices));
    // A moved-from vector has no promised contents; clearing makes the builder ready for new
    // parts.
    m_vertices.clear();
    m_indices.clear();
    return mesh;
}

MeshPtr MeshBuilder::buildFlatShaded()
{
    MeshBuilder flat;
    // Corners are copied instead of shared, so each face can have its own normal: a cube of 8
    // vertices and 36 indices becomes 36 vertices.
    for (std::size_t i = 0; i + 2 < m_indices.size(); i += 3)
        flat.addFlatTriangle(m_vertices[m_indices[i]], m_vertices[m_indices[i + 1]], m_vertices[m_indices[i + 2]]);
    m_vertices.clear();
    m_indices.clear();
    return flat.build();
}

} // namespace engine
