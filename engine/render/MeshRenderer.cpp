/*
 * Ties scene objects to what they are drawn with, and keeps the process-wide list of enabled
 * renderers. Scene-file settings edit a material description and drop the current material; the
 * next request looks up the shared one for that description. Asking for a private material copies
 * the current one once. Each renderer remembers its position in the list, so it can leave without
 * a search.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRecipe.h"

namespace engine {
namespace {

std::vector<MeshRenderer*>& enabledRenderers()
{
    static std::vector<MeshRenderer*> list;
    return list;
}

} // namespace

void MeshFilter::setMeshName(const std::string& name)
{
    m_mesh = MeshLibrary::find(name);
}

const MaterialPtr& MeshRenderer::sharedMaterial()
{
    if (!m_material)
        m_material = Material::shared(m_desc);
    return m_material;
}

void MeshRenderer::setSharedMaterial(MaterialPtr material)
{
    // The flag must be cleared with the old pointer; otherwise material() would hand out the new
    // shared material as this renderer's own.
    m_material = std::move(material);
    m_ownsMaterial = false;
}

Material* MeshRenderer::material()
{
    if (!m_ownsMaterial) {
        m_material = std::make_shared<Material>(*sharedMaterial());
        m_ownsMaterial = true;
    }
    return m_material.get();
}

// Each scene-file setting re-describes the shared material; it is looked up again at first use.
void MeshRenderer::setColor(const glm::vec4& c)
{
    // Passing nullptr also drops a private copy or a material set by hand, along with changes made
    // to that copy.
    m_desc.color = c;
    setSharedMaterial(nullptr);
}

void MeshRenderer::setTextureName(const std::string& name)
{
    m_desc.texture = name;
    setSharedMaterial(nullptr);
}

void MeshRenderer::setTransparent(bool on)
{
    m_desc.transparent = on;
    setSharedMaterial(nullptr);
}

void MeshRenderer::setVertexColors(bool on)
{
    m_desc.vertexColors = on;
    setSharedMaterial(nullptr);
}

void MeshRenderer::setUnlit(bool on)
{
    m_desc.unlit = on;
    setSharedMaterial(nullptr);
}

Mesh* MeshRenderer::mesh() const
{
    MeshFilter* filter = gameObject()->GetComponent<MeshFilter>();
    return filter ? filter->mesh().get() : nullptr;
}

const std::vector<MeshRenderer*>& MeshRenderer::all()
{
    return enabledRenderers();
}

void MeshRenderer::onEnable()
{
    auto& list = enabledRenderers();
    m_slot = std::int64_t(list.size());
    list.push_back(this);
}

void MeshRenderer::onDisable()
{
    auto& list = enabledRenderers();
    if (m_slot < 0)
        return;
    MeshRenderer* last = list.back();
    // With A, B, C listed, removing A leaves C, B, and C's slot becomes 0. When this renderer is
    // itself the last, these lines assign it to its own place, so m_slot is reset only afterwards.
    list[std::size_t(m_slot)] = last;
    last->m_slot = m_slot;
    list.pop_back();
    m_slot = -1;
}

void MeshFilter::describe(TypeBuilder<MeshFilter>& type)
{
    type.property("mesh", &MeshFilter::setMeshName);
}

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& type)
{
    type.field("castShadows", &MeshRenderer::castShadows)
        .field("receiveShadows", &MeshRenderer::receiveShadows)
        .field("static", &MeshRenderer::isStatic)
        .property("color", &MeshRenderer::setColor)
        .property("texture", &MeshRenderer::setTextureName)
        .property("transparent", &MeshRenderer::setTransparent)
        .property("vertexColors", &MeshRenderer::setVertexColors)
        .property("unlit", &MeshRenderer::setUnlit);
}

} // namespace engine
