/*
 * Folds a frame's inputs into one running 64-bit hash. Every overload breaks its object into plain
 * values that end in the byte-wise add, so the order of calls matters as much as the values.
 * Objects are added field by field, which keeps padding bytes out of the digest; a field that
 * affects the picture must be added here, or a change to it goes unnoticed.
 */
#include "engine/render/FrameFingerprint.h"

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture.h"

namespace engine {

void FrameFingerprint::add(const void* bytes, std::size_t size)
{
    // FNV-1a: a frame's digest covers a few kilobytes, a few microseconds of work.
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) {
        m_hash ^= p[i];
        m_hash *= 0x100000001b3ull;
    }
}

void FrameFingerprint::add(std::string_view text)
{
    // The length goes first to mark where a text ends: "ab" then "c" must differ from "a" then
    // "bc".
    add(std::uint64_t(text.size()));
    add(text.data(), text.size());
}

void FrameFingerprint::add(const Mesh& mesh)
{
    // The id and version stand in for the geometry, as setGeometry raises the version whenever the
    // contents change.
    add(mesh.id());
    add(mesh.version());
}

void FrameFingerprint::add(const Material& material)
{
    add(material.id());
    for (const auto& [name, value] : material.parameters()) {
        add(name);
        add(value);
    }
    add(material.vertexColors);
    add(material.transparent);
    add(material.additive);
    add(material.unlit);
    const Texture* texture = material.texture.get();
    // 0 stands for no texture.
    add(texture ? texture->id() : 0);
    if (texture) {
        add(texture->version());
        add(texture->repeat);
        add(texture->smooth);
    }
}

void FrameFingerprint::add(const DrawItem& item)
{
    add(*item.mesh);
    add(*item.material);
    // The count separates the matrices from the fields after them and lets an empty list leave a
    // trace.
    add(std::uint64_t(item.instances.size()));
    add(item.instances.data(), item.instances.size() * sizeof(glm::mat4));
    add(std::uint64_t(item.layer));
    add(item.castShadows);
    add(item.receiveShadows);
}

void FrameFingerprint::add(const CameraView& view)
{
    add(view.viewport);
    add(view.view);
    add(view.projection);
    add(view.position);
    add(view.clearColor);
    add(view.clearDepth);
    add(view.sky);
    add(view.clearColorValue);
    // Going through 32 bits first keeps a negative mask from being sign-extended to 64.
    add(std::uint64_t(std::uint32_t(view.cullingMask)));
}

void FrameFingerprint::add(const EnvironmentSettings& env)
{
    add(env.skyTop);
    add(env.skyHorizon);
    add(env.skyBottom);
    add(env.ambientSky);
    add(env.ambientGround);
    add(env.ambientIntensity);
    add(env.fog);
    add(env.fogColor);
    add(env.fogStart);
    add(env.fogEnd);
    add(env.shadowDistance);
}

void FrameFingerprint::add(const ShadowView& shadow)
{
    add(shadow.enabled);
    add(shadow.viewProjection);
    add(std::uint64_t(shadow.resolution));
}

} // namespace engine
