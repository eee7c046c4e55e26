// A 64-bit digest of everything that decides a frame's pixels: the target size, the camera passes, the
// environment and the sun, the draw items and the overlay draws, with the contents (not only the
// identities) of their meshes, materials and textures. Two frames with equal digests draw the same
// picture, so the second need not be drawn at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

class Material;
class Mesh;
struct DrawItem;
struct CameraView;
struct EnvironmentSettings;
struct ShadowView;

class FrameFingerprint {
public:
    void add(const void* bytes, std::size_t size);
    void add(std::string_view text);
    void add(std::uint64_t value) { add(&value, sizeof value); }
    void add(bool value) { add(std::uint64_t(value)); }
    void add(float value) { add(&value, sizeof value); }
    template <int N, typename T, glm::qualifier Q> void add(const glm::vec<N, T, Q>& v) { add(&v, sizeof v); }
    void add(const glm::mat4& m) { add(&m, sizeof m); }

    void add(const Mesh& mesh);
    void add(const Material& material);
    void add(const DrawItem& item);
    void add(const CameraView& view);
    void add(const EnvironmentSettings& env);
    void add(const ShadowView& shadow);

    std::uint64_t value() const { return m_hash; }

private:
    std::uint64_t m_hash = 0xcbf29ce484222325ull; // FNV-1a offset basis
};

} // namespace engine
