// What the toolkit hands to the renderer: triangles in window pixels (origin bottom-left) with a
// texture and an optional clip rectangle per batch, in drawing order.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"
#include "engine/ui/UiTypes.h"

namespace engine {

struct UiVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

/// A graphic's geometry in its own rectangle's space; uvs are 0..1 of its texture.
struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;

    void clear()
    {
        vertices.clear();
        indices.clear();
    }
    /// Appends a quad from lower-left `lo` to upper-right `hi` with uvs `uvLo`..`uvHi`.
    void addQuad(glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi, const glm::vec4& color);
};

class ModelView;

struct UiBatch {
    /// A 3D view drawn at this point of the order instead of triangles (then nothing else is set).
    ModelView* model = nullptr;
    TexturePtr texture;
    /// Clip rectangle in window pixels; only meaningful when `clipped`.
    Rect clip;
    bool clipped = false;
    /// Every pixel it covers is opaque (an opaque texture, no alpha below 1): drawn without blending.
    bool opaque = false;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiBatch> batches;

    void clear()
    {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
    /// Appends `mesh` moved by the 2D part of `toWindow`, its colours multiplied by `tint`; joins the
    /// last batch when the texture and the clip match.
    void append(const UiMesh& mesh, const glm::mat4& toWindow, const glm::vec4& tint, const TexturePtr& texture,
                const Rect* clip);
};

/// The largest quad of `mesh` (in the mesh's space) that paints every pixel it covers opaque, drawn with
/// `tint` and `texture`; empty when there is none. Only quads as UiMesh::addQuad makes them count.
Rect opaqueArea(const UiMesh& mesh, const glm::vec4& tint, const Texture& texture);

/// The shared 1×1 white texture for untextured graphics.
const TexturePtr& whiteTexture();

} // namespace engine
