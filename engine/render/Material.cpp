/*
 * Stores shader parameters as name and value pairs, for each material and for the globals, and
 * hands out one common material per distinct description. Setting and reading go through the same
 * store and lookup helpers, given either the material's own list or the global one. The shared
 * materials and the globals stay listed until resetShared clears them.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {

std::uint64_t nextMaterialId()
{
    static std::atomic<std::uint64_t> next{0};
    // Counts from 1, so 0 stays free to mean no material.
    return ++next;
}

// Few parameters per material: a flat list beats a map.
void store(ShaderParameters& params, std::string_view name, const glm::vec4& value)
{
    auto it = std::find_if(params.begin(), params.end(), [&](const auto& p) { return p.first == name; });
    if (it != params.end())
        it->second = value;
    else
        params.emplace_back(std::string(name), value);
}

// The pointer goes into the vector, so it holds only until a parameter is added.
const glm::vec4* lookup(const ShaderParameters& params, std::string_view name)
{
    auto it = std::find_if(params.begin(), params.end(), [&](const auto& p) { return p.first == name; });
    return it == params.end() ? nullptr : &it->second;
}

ShaderParameters& globals()
{
    static ShaderParameters params;
    return params;
}

std::vector<std::pair<MaterialDesc, MaterialPtr>>& sharedMaterials()
{
    static std::vector<std::pair<MaterialDesc, MaterialPtr>> list;
    return list;
}

} // namespace

Material::Material() : m_id(nextMaterialId())
{
    setColorValue(glm::vec4(1.0f));
}

Material::Material(const MaterialDesc& desc) : Material()
{
    // Replaces the white set by the default constructor.
    setColorValue(desc.color);
    vertexColors = desc.vertexColors;
    transparent = desc.transparent;
    unlit = desc.unlit;
    if (!desc.texture.empty())
        texture = Texture::named(desc.texture);
}

// A copy takes its own identity, so the two can be told apart and changed separately.
Material::Material(const Material& other)
    : vertexColors(other.vertexColors), transparent(other.transparent), additive(other.additive), unlit(other.unlit),
      texture(other.texture), m_params(other.m_params), m_id(nextMaterialId())
{
}

void Material::setVector(std::string_view name, const glm::vec4& value)
{
    store(m_params, name, value);
}

glm::vec4 Material::getVector(std::string_view name, const glm::vec4& fallback) const
{
    const glm::vec4* v = lookup(m_params, name);
    return v ? *v : fallback;
}

bool Material::hasParameter(std::string_view name) const
{
    return lookup(m_params, name) != nullptr;
}

// Everyone asking with an equal description gets the same object, so changing it changes it for
// all of them.
MaterialPtr Material::shared(const MaterialDesc& desc)
{
    auto& list = sharedMaterials();
    for (const auto& [d, m] : list)
        if (d == desc)
            return m;
    auto material = std::make_shared<Material>(desc);
    list.emplace_back(desc, material);
    return material;
}

void Material::setGlobalVector(std::string_view name, const glm::vec4& value)
{
    store(globals(), name, value);
}

glm::vec4 Material::getGlobalVector(std::string_view name, const glm::vec4& fallback)
{
    const glm::vec4* v = lookup(globals(), name);
    return v ? *v : fallback;
}

const ShaderParameters& Material::globalParameters()
{
    return globals();
}

void Material::resetShared()
{
    // Materials still held elsewhere live on, but a later shared() call makes new ones.
    sharedMaterials().clear();
    globals().clear();
}

} // namespace engine
