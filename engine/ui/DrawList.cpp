/*
 * Collects the meshes of many graphics into one vertex and one index array, cut into batches that
 * share a texture, a clip and an opacity flag. Appending drops what cannot be seen, decides
 * whether the rest needs blending, and then extends the last batch or opens a new one, so the
 * order of calls is the drawing order. The opaque area search works on a single mesh in its own
 * space and recognises quads by the index pattern that addQuad writes.
 */
#include "engine/ui/DrawList.h"

#include <cmath>

namespace engine {
namespace {

// A fully transparent graphic (a panel's click-catching backdrop, a faded-out label) still costs a
// blended pass over every pixel it covers; it stays a raycast target but is not drawn.
bool invisible(const UiMesh& mesh, const glm::vec4& tint)
{
    if (tint.a <= 0.0f)
        return true;
    // One vertex with some alpha is enough to draw the mesh; a mesh without vertices counts as
    // invisible.
    for (const UiVertex& v : mesh.vertices)
        if (v.color.a > 0.0f)
            return false;
    return true;
}

bool opaque(const UiMesh& mesh, const glm::vec4& tint, const Texture& texture)
{
    if (tint.a < 1.0f)
        return false;
    // A batch has a single opacity flag, so one translucent vertex sends the whole mesh to the
    // blended kind.
    for (const UiVertex& v : mesh.vertices)
        if (v.color.a < 1.0f)
            return false;
    return texture.opaque();
}

} // namespace

void UiMesh::addQuad(glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi, const glm::vec4& color)
{
    // Taken before the corners are added: a second quad starts at 4 and gets the indices 4, 5, 6,
    // 4, 6, 7.
    auto base = std::uint32_t(vertices.size());
    vertices.push_back({{lo.x, lo.y}, {uvLo.x, uvLo.y}, color});
    vertices.push_back({{lo.x, hi.y}, {uvLo.x, uvHi.y}, color});
    vertices.push_back({{hi.x, hi.y}, {uvHi.x, uvHi.y}, color});
    vertices.push_back({{hi.x, lo.y}, {uvHi.x, uvLo.y}, color});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices.push_back(base + i);
}

void UiDrawList::append(const UiMesh& mesh, const glm::mat4& toWindow, const glm::vec4& tint, const TexturePtr& texture,
                        const Rect* clip)
{
    if (mesh.indices.empty() || invisible(mesh, tint))
        return;
    bool solid = opaque(mesh, tint, *texture);
    // Only the last batch is compared, because joining an earlier one would change what covers
    // what: textures A, B, A make three batches.
    bool joins = !batches.empty() && batches.back().texture == texture && batches.back().opaque == solid &&
                 batches.back().clipped == (clip != nullptr) && (!clip || batches.back().clip == *clip);
    if (!joins) {
        UiBatch b;
        b.texture = texture;
        b.opaque = solid;
        b.clipped = clip != nullptr;
        if (clip)
            b.clip = *clip;
        // Must be read before this mesh's indices go in, since it marks where the batch begins.
        b.firstIndex = std::uint32_t(indices.size());
        batches.push_back(std::move(b));
    }
    auto base = std::uint32_t(vertices.size());
    // The matrix columns cut to x and y: a vertex at (2, 3) lands at origin + 2 * ax + 3 * ay.
    glm::vec2 ax(toWindow[0]), ay(toWindow[1]), origin(toWindow[3]);
    for (const UiVertex& v : mesh.vertices)
        vertices.push_back({origin + ax * v.position.x + ay * v.position.y, v.uv, v.color * tint});
    for (std::uint32_t i : mesh.indices)
        indices.push_back(base + i);
    batches.back().indexCount += std::uint32_t(mesh.indices.size());
}

Rect opaqueArea(const UiMesh& mesh, const glm::vec4& tint, const Texture& texture)
{
    Rect best;
    if (tint.a < 1.0f)
        return best;
    // Filtering (and the smaller mip levels of a scaled-down sprite) reads a few texels around the
    // quad's own: those must be opaque too.
    constexpr int kFilterMargin = 4;
    glm::vec2 texels(texture.width(), texture.height());
    const auto& v = mesh.vertices;
    const auto& idx = mesh.indices;
    for (std::size_t i = 0; i + 6 <= idx.size(); i += 6) {
        std::uint32_t b = idx[i];
        // Accepts just b, b+1, b+2, b, b+2, b+3; the last test keeps the corner reads below within
        // the vertices.
        if (idx[i + 1] != b + 1 || idx[i + 2] != b + 2 || idx[i + 3] != b || idx[i + 4] != b + 2 ||
            idx[i + 5] != b + 3 || b + 3 >= v.size())
            continue;
        const UiVertex &lo = v[b], &hi = v[b + 2];
        bool rectangle = v[b + 1].position == glm::vec2(lo.position.x, hi.position.y) &&
                         v[b + 3].position == glm::vec2(hi.position.x, lo.position.y);
        bool solid = lo.color.a >= 1.0f && v[b + 1].color.a >= 1.0f && hi.color.a >= 1.0f && v[b + 3].color.a >= 1.0f;
        Rect area = Rect::fromMinMax(glm::min(lo.position, hi.position), glm::max(lo.position, hi.position));
        if (!rectangle || !solid || area.width * area.height <= best.width * best.height)
            continue;
        // Minimum and maximum are taken so that a mirrored sprite, whose uvs run backwards, still
        // gives a proper range.
        glm::vec2 uvLo = glm::min(lo.uv, hi.uv) * texels, uvHi = glm::max(lo.uv, hi.uv) * texels;
        // With uvs 0.25 to 0.5 on a texture 64 wide, the quad spans texels 16 to 32, and the check
        // starts at 12 and is 24 wide.
        PixelRect read{int(std::floor(uvLo.x)) - kFilterMargin, int(std::floor(uvLo.y)) - kFilterMargin,
                       int(std::ceil(uvHi.x - std::floor(uvLo.x))) + 2 * kFilterMargin,
                       int(std::ceil(uvHi.y - std::floor(uvLo.y))) + 2 * kFilterMargin};
        if (texture.opaqueIn(read))
            best = area;
    }
    return best;
}

const TexturePtr& whiteTexture()
{
    // Built on the first call and shared after that, so untextured graphics compare as equal in
    // append and can join one batch.
    static TexturePtr white = [] {
        auto t = std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255});
        t->repeat = false;
        return t;
    }();
    return white;
}

} // namespace engine
