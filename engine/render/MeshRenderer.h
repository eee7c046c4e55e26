// MeshFilter holds the mesh of an object; MeshRenderer draws it with a material.
// Renderers marked static are merged with the other static ones sharing their material into one
// batch, rebuilt only when one of them changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistryFwd.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    static void describe(TypeBuilder<MeshFilter>& type);

    const MeshPtr& mesh() const { return m_mesh; }
    void setMesh(MeshPtr mesh) { m_mesh = std::move(mesh); }
    /// By name: a primitive or a mesh recipe (MeshLibrary::find).
    void setMeshName(const std::string& name);

private:
    MeshPtr m_mesh;
};

class MeshRenderer : public Component {
public:
    static void describe(TypeBuilder<MeshRenderer>& type);

    bool castShadows = true;
    bool receiveShadows = true;
    /// Never moves: batched with the other static renderers of its material.
    bool isStatic = false;
    /// Drawn by an overlay (a UI model view) instead of the cameras' scene passes.
    bool drawnByOverlay = false;

    /// The material shared with every renderer of the same description.
    const MaterialPtr& sharedMaterial();
    void setSharedMaterial(MaterialPtr material);
    /// This renderer's own material: copied from the shared one on first use, so changes stay here.
    Material* material();

    // Scene-file settings, describing the shared material.
    void setColor(const glm::vec4& c);
    void setTextureName(const std::string& name);
    void setTransparent(bool on);
    void setVertexColors(bool on);
    void setUnlit(bool on);

    /// The mesh of this object's MeshFilter, or nullptr.
    Mesh* mesh() const;

    /// Enabled renderers (order of enabling; removal swaps the last into the gap).
    static const std::vector<MeshRenderer*>& all();

    void onEnable() override;
    void onDisable() override;

private:
    MaterialDesc m_desc;
    MaterialPtr m_material;
    bool m_ownsMaterial = false;
    std::int64_t m_slot = -1;
};

} // namespace engine
