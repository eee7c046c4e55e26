/*
 * Feeds bytes one at a time into a running 64-bit hash that the other add overloads reach in the
 * end, so the order of the calls matters. Meshes and textures are hashed by identity and version
 * rather than by their data.
 */
#include "engine/render/FrameFingerprint.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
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
    // The length comes first, so "ab" then "c" differs from "a" then "bc".
    add(std::uint64_t(text.size()));
    add(text.data(), text.size());
}

void FrameFingerprint::add(const Mesh& mesh)
{
    add(mesh.id());
    add(mesh.version());
}

void FrameFingerprint::add(const Mesh* mesh)
{
    if (mesh)
        add(*mesh);
    else
        add(std::uint64_t(0));
}

void FrameFingerprint::add(const Material* material)
{
    if (material)
        add(material->fields());
    else
        add(std::uint64_t(0));
}

void FrameFingerprint::add(const Texture* texture)
{
    add(texture ? texture->id() : 0);
    if (texture) {
        add(texture->version());
        add(texture->repeat);
        add(texture->smooth);
    }
}

void FrameFingerprint::add(const OverlayModel* model)
{
    // The flag tells a null model from a present one.
    add(model != nullptr);
    if (model)
        add(*model);
}

} // namespace engine
