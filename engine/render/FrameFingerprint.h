// A 64-bit digest of everything that decides a frame's pixels: the target size, the camera passes, the
// lighting (sun, environment, global shader parameters), the draw items and the overlay draws, with the
// contents (not only the identities) of their meshes, materials and textures. Two frames with equal
// digests draw the same picture, so the second need not be drawn at all.
//
// A struct that decides pixels lists its fields once, in `fields()`, which both its equality and its
// digest use: a field cannot be compared but left out of the digest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Material;
class Mesh;
class Texture;
struct OverlayModel;

template <typename T>
concept HasFields = requires(const T& value)
{
    value.fields();
};

class FrameFingerprint {
public:
    void add(const void* bytes, std::size_t size);
    void add(std::string_view text);
    void add(std::uint64_t value) { add(&value, sizeof value); }
    void add(bool value)
    {
        unsigned char byte = value;
        add(&byte, 1);
    }
    void add(float value) { add(&value, sizeof value); }
    void add(int value) { add(&value, sizeof value); }
    template <int N, typename T, glm::qualifier Q> void add(const glm::vec<N, T, Q>& v) { add(&v, sizeof v); }
    void add(const glm::mat4& m) { add(&m, sizeof m); }

    // What a pointer leads to, not where it is: a mesh or material changed in place changes the frame.
    // Their identities start at 1, so a null pointer hashes as identity 0.
    void add(const Mesh* mesh);
    void add(const Material* material);
    void add(const Texture* texture);
    void add(const OverlayModel* model);
    void add(const Mesh& mesh);
    void add(const Material& material) { add(&material); }
    void add(const Texture& texture) { add(&texture); }
    // Any other pointer is an identity (a camera).
    template <typename T> void add(const T* identity)
    {
        add(std::uint64_t(reinterpret_cast<std::uintptr_t>(identity)));
    }
    template <typename T> void add(T* identity) { add(static_cast<const T*>(identity)); }
    template <typename T> void add(const std::shared_ptr<T>& pointer) { add(pointer.get()); }

    template <typename T> void add(const std::optional<T>& value)
    {
        add(value.has_value());
        if (value)
            add(*value);
    }
    template <typename A, typename B> void add(const std::pair<A, B>& pair)
    {
        add(pair.first);
        add(pair.second);
    }
    template <typename T> void add(const std::vector<T>& values)
    {
        add(std::uint64_t(values.size()));
        for (const T& value : values)
            add(value);
    }
    template <typename... T> void add(const std::tuple<T...>& fields)
    {
        std::apply([this](const auto&... field) { (add(field), ...); }, fields);
    }
    template <HasFields T> void add(const T& value) { add(value.fields()); }

    std::uint64_t value() const { return m_hash; }

private:
    std::uint64_t m_hash = 0xcbf29ce484222325ull; // FNV-1a offset basis
};

} // namespace engine
