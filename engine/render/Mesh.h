// Meshes: triangle lists with positions, normals, vertex colours and texture coordinates.
// A mesh is immutable once built (setGeometry replaces it whole), so GPU copies re-upload only
// when its version changes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 color{1.0f};
    glm::vec2 uv{0.0f};
};

/// An axis-aligned box; empty until something is added.
struct Bounds {
    glm::vec3 min{1e30f};
    glm::vec3 max{-1e30f};

    bool empty() const { return min.x > max.x; }
    void add(const glm::vec3& p)
    {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void add(const Bounds& b)
    {
        if (!b.empty()) {
            add(b.min);
            add(b.max);
        }
    }
    glm::vec3 center() const { return (min + max) * 0.5f; }
    /// The bounds of this box's eight corners moved by `m`.
    Bounds transformed(const glm::mat4& m) const;
};

class Mesh {
public:
    Mesh();
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

    const std::vector<Vertex>& vertices() const { return m_vertices; }
    const std::vector<std::uint32_t>& indices() const { return m_indices; }
    const Bounds& bounds() const { return m_bounds; }
    std::size_t triangleCount() const { return m_indices.size() / 3; }

    /// Replaces the geometry; GPU copies follow at their next use. The same geometry as before
    /// changes nothing (the version stays).
    void setGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

    /// Unique per mesh for the life of the process (GPU caches key on it).
    std::uint64_t id() const { return m_id; }
    /// Bumped by every setGeometry.
    std::uint64_t version() const { return m_version; }

private:
    std::vector<Vertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    Bounds m_bounds;
    std::uint64_t m_id;
    std::uint64_t m_version = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;

/// Geometry under construction: parts are appended with a transform and a tint, then turned into a Mesh.
class MeshBuilder {
public:
    /// Appends `mesh` moved by `transform` (normals follow), its vertex colours multiplied by `tint`.
    void append(const Mesh& mesh, const glm::mat4& transform, const glm::vec4& tint = glm::vec4(1.0f));
    /// Appends one triangle with the given corners; its normal is the face normal.
    void addFlatTriangle(const Vertex& a, const Vertex& b, const Vertex& c);

    MeshPtr build();
    /// Every triangle gets its own three vertices with the face normal: the low-poly faceted look.
    MeshPtr buildFlatShaded();

private:
    std::vector<Vertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
};

} // namespace engine
