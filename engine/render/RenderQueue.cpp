/*
 * Groups the given renderers into draw items in one pass, then completes the static batches in a
 * second. Transparent renderers get an item each, static ones are gathered by material, layer and
 * shadow flags, and the rest are instanced, with the mesh as part of their key. Static batches
 * survive from one build() to the next, so their merged meshes are made again only when the
 * members differ; the item lists start afresh each time.
 */
#include "engine/render/RenderQueue.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

std::size_t RenderQueue::GroupKeyHash::operator()(const GroupKey& k) const
{
    std::size_t h = std::hash<const void*>{}(k.mesh);
    h ^= std::hash<const void*>{}(k.material) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h ^ (std::size_t(k.layer) << 2) ^ (std::size_t(k.casts) << 1) ^ std::size_t(k.receives);
}

void RenderQueue::build(const std::vector<MeshRenderer*>& renderers)
{
    m_opaque.clear();
    m_transparent.clear();
    m_groups.clear();
    m_casterBounds = Bounds();
    // Only the per-build parts are reset; `members` and `mesh` stay as the record of the last
    // merge, to compare against below.
    for (auto& [key, batch] : m_static) {
        batch.next.clear();
        batch.renderers.clear();
        batch.seen = false;
    }

    for (MeshRenderer* r : renderers) {
        Mesh* mesh = r->mesh();
        if (!mesh || mesh->indices().empty() || r->drawnByOverlay)
            continue;
        const MaterialPtr& material = r->sharedMaterial();
        const Transform* t = r->transform();
        int layer = r->gameObject()->layer();
        if (material->transparent) {
            // Transparent items are marked as casting no shadow and leave the caster bounds alone,
            // whatever the renderer's own flag says.
            DrawItem item{mesh,
                          material.get(),
                          {t->localToWorld()},
                          layer,
                          false,
                          r->receiveShadows,
                          false,
                          t->transformPoint(mesh->bounds().center())};
            m_transparent.push_back(std::move(item));
            continue;
        }
        if (r->isStatic) {
            StaticBatch& batch = m_static[{material->id(), layer, r->castShadows, r->receiveShadows}];
            // Records what the merged mesh depends on, so moving a renderer, swapping its mesh or
            // changing the mesh's version shows up as a difference. The comparison is by position
            // too: the same renderers in another order also cause a rebuild.
            batch.next.push_back({r->id(), t->changeCount(), mesh->id(), mesh->version()});
            batch.renderers.push_back(r);
            batch.material = material;
            batch.seen = true;
            continue;
        }
        GroupKey key{mesh, material.get(), layer, r->castShadows, r->receiveShadows};
        // Stores an index, not a pointer, since push_back may move the items. With 3 items
        // present, a new key stores 3, the place the next item takes.
        auto [it, fresh] = m_groups.try_emplace(key, m_opaque.size());
        if (fresh)
            m_opaque.push_back({mesh,
                                material.get(),
                                {},
                                layer,
                                r->castShadows,
                                r->receiveShadows,
                                false,
                                t->transformPoint(mesh->bounds().center())});
        m_opaque[it->second].instances.push_back(t->localToWorld());
        if (r->castShadows)
            m_casterBounds.add(mesh->bounds().transformed(t->localToWorld()));
    }

    for (auto it = m_static.begin(); it != m_static.end();) {
        StaticBatch& batch = it->second;
        if (!batch.seen) {
            // No renderer fell into this batch this time, so its mesh goes too; erase() returns
            // the next iterator, hence the `continue` past the increment.
            it = m_static.erase(it);
            continue;
        }
        if (batch.next != batch.members || !batch.mesh) {
            MeshBuilder builder;
            for (MeshRenderer* r : batch.renderers)
                builder.append(*r->mesh(), r->transform()->localToWorld());
            batch.mesh = builder.build();
            // The new list becomes the record for the next comparison; the old one is cleared at
            // the start of the next build.
            batch.members.swap(batch.next);
            ++m_staticRebuilds;
        }
        const auto& [materialId, layer, casts, receives] = it->first;
        // The merged vertices are already in world space, so the one instance is the identity and
        // the mesh bounds need no transform.
        m_opaque.push_back({batch.mesh.get(),
                            batch.material.get(),
                            {glm::mat4(1.0f)},
                            layer,
                            casts,
                            receives,
                            true,
                            batch.mesh->bounds().center()});
        if (casts)
            m_casterBounds.add(batch.mesh->bounds());
        ++it;
    }
}

} // namespace engine
