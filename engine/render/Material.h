// Materials: how a surface is shaded (colour, vertex colours, texture, transparency, lit or unlit),
// plus named parameters (vectors, floats, colours) that shaders and effects read by name.
// Global shader parameters are process-wide values of the same kind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace engine {

/// Named shader parameters (vectors; floats and colours are stored as vectors), in the order first set.
using ShaderParameters = std::vector<std::pair<std::string, glm::vec4>>;

/// What a renderer reads from a scene file; equal descriptions share one material.
struct MaterialDesc {
    glm::vec4 color{1.0f};
    bool vertexColors = true;
    bool transparent = false;
    bool unlit = false;
    std::string texture; // a Texture::named name; empty: none

    friend bool operator==(const MaterialDesc&, const MaterialDesc&) = default;
};

class Material {
public:
    Material();
    explicit Material(const MaterialDesc& desc);
    /// A copy with its own identity (so it batches separately and can change alone).
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    /// The base colour; the "_Color" parameter.
    glm::vec4 color() const { return getVector("_Color"); }
    void setColorValue(const glm::vec4& c) { setVector("_Color", c); }

    bool vertexColors = true;
    /// Blended over what is behind, drawn after the opaque surfaces from far to near; casts no shadow.
    bool transparent = false;
    /// With transparent: adds its light to what is behind instead of covering it (glows, fire).
    bool additive = false;
    /// Ignores the sun and the ambient light (text, signs, effects).
    bool unlit = false;
    TexturePtr texture;

    void setVector(std::string_view name, const glm::vec4& value);
    void setFloat(std::string_view name, float value) { setVector(name, glm::vec4(value, 0, 0, 0)); }
    void setColor(std::string_view name, const glm::vec4& value) { setVector(name, value); }
    /// The named parameter, or `fallback` when it was never set.
    glm::vec4 getVector(std::string_view name, const glm::vec4& fallback = glm::vec4(0.0f)) const;
    float getFloat(std::string_view name, float fallback = 0.0f) const
    {
        return getVector(name, glm::vec4(fallback)).x;
    }
    bool hasParameter(std::string_view name) const;
    const ShaderParameters& parameters() const { return m_params; }
    /// Everything that decides how it shades (the frame's digest covers these).
    auto fields() const { return std::tie(m_id, m_params, vertexColors, transparent, additive, unlit, texture); }

    /// Unique per material (batching and sorting key on it).
    std::uint64_t id() const { return m_id; }

    /// The one shared material for a description (created on first request).
    static std::shared_ptr<Material> shared(const MaterialDesc& desc);

    /// Process-wide shader parameters.
    static void setGlobalVector(std::string_view name, const glm::vec4& value);
    static void setGlobalFloat(std::string_view name, float value) { setGlobalVector(name, glm::vec4(value, 0, 0, 0)); }
    static void setGlobalColor(std::string_view name, const glm::vec4& value) { setGlobalVector(name, value); }
    static glm::vec4 getGlobalVector(std::string_view name, const glm::vec4& fallback = glm::vec4(0.0f));
    static float getGlobalFloat(std::string_view name, float fallback = 0.0f)
    {
        return getGlobalVector(name, glm::vec4(fallback)).x;
    }
    static const ShaderParameters& globalParameters();
    /// Forgets the shared materials and global parameters (tests).
    static void resetShared();

private:
    ShaderParameters m_params;
    std::uint64_t m_id;
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace engine
