// Turns the enabled renderers into few draw items: static renderers are merged into one world-space
// mesh per material (rebuilt only when a member changes), moving ones are instanced per mesh and
// material, transparent ones stay single so they can be sorted far to near.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer;

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    /// World matrices, one per instance; a static batch has one identity.
    std::vector<glm::mat4> instances;
    int layer = 0;
    bool castShadows = true;
    bool receiveShadows = true;
    bool staticBatch = false;
    /// World-space centre of the first instance (transparent items sort on it).
    glm::vec3 center{0.0f};

    auto fields() const
    {
        return std::tie(mesh, material, instances, layer, castShadows, receiveShadows, staticBatch, center);
    }
};

class RenderQueue {
public:
    /// Rebuilds the items from `renderers` (each must have a mesh to be drawn).
    void build(const std::vector<MeshRenderer*>& renderers);

    const std::vector<DrawItem>& opaque() const { return m_opaque; }
    const std::vector<DrawItem>& transparent() const { return m_transparent; }
    /// World bounds of everything that casts a shadow.
    const Bounds& casterBounds() const { return m_casterBounds; }
    /// How many static batches were (re)built since this queue was made.
    int staticRebuilds() const { return m_staticRebuilds; }

private:
    struct Member {
        ObjectId renderer;
        std::uint64_t transformChange;
        std::uint64_t meshId;
        std::uint64_t meshVersion;
        friend bool operator==(const Member&, const Member&) = default;
    };
    using StaticKey = std::tuple<std::uint64_t, int, bool, bool>; // material, layer, casts, receives
    struct StaticBatch {
        std::vector<Member> members;
        std::vector<Member> next;
        std::vector<MeshRenderer*> renderers;
        MaterialPtr material;
        MeshPtr mesh;
        bool seen = false;
    };
    struct GroupKey {
        const Mesh* mesh;
        const Material* material;
        int layer;
        bool casts;
        bool receives;
        friend bool operator==(const GroupKey&, const GroupKey&) = default;
    };
    struct GroupKeyHash {
        std::size_t operator()(const GroupKey& k) const;
    };

    std::vector<DrawItem> m_opaque;
    std::vector<DrawItem> m_transparent;
    std::unordered_map<GroupKey, std::size_t, GroupKeyHash> m_groups;
    std::map<StaticKey, StaticBatch> m_static;
    Bounds m_casterBounds;
    int m_staticRebuilds = 0;
};

} // namespace engine
