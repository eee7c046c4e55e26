#include "engine/ui/DrawList.h"

namespace engine {
namespace {

// A fully transparent graphic (a panel's click-catching backdrop, a faded-out label) still costs a
// blended pass over every pixel it covers; it stays a raycast target but is not drawn.
bool invisible(const UiMesh& mesh, const glm::vec4& tint)
{
    if (tint.a <= 0.0f)
        return true;
    for (const UiVertex& v : mesh.vertices)
        if (v.color.a > 0.0f)
            return false;
    return true;
}

bool opaque(const UiMesh& mesh, const glm::vec4& tint, const Texture& texture)
{
    if (tint.a < 1.0f)
        return false;
    for (const UiVertex& v : mesh.vertices)
        if (v.color.a < 1.0f)
            return false;
    return texture.opaque();
}

} // namespace

void UiMesh::addQuad(glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi, const glm::vec4& color)
{
    auto base = std::uint32_t(vertices.size());
    vertices.push_back({{lo.x, lo.y}, {uvLo.x, uvLo.y}, color});
    vertices.push_back({{lo.x, hi.y}, {uvLo.x, uvHi.y}, color});
    vertices.push_back({{hi.x, hi.y}, {uvHi.x, uvHi.y}, color});
    vertices.push_back({{hi.x, lo.y}, {uvHi.x, uvLo.y}, color});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices.push_back(base + i);
}

void UiDrawList::append(const UiMesh& mesh, const glm::mat4& toWindow, const glm::vec4& tint,
                        const TexturePtr& texture, const Rect* clip)
{
    if (mesh.indices.empty() || invisible(mesh, tint))
        return;
    bool solid = opaque(mesh, tint, *texture);
    bool joins = !batches.empty() && batches.back().texture == texture && batches.back().opaque == solid &&
                 batches.back().clipped == (clip != nullptr) && (!clip || batches.back().clip == *clip);
    if (!joins) {
        UiBatch b;
        b.texture = texture;
        b.opaque = solid;
        b.clipped = clip != nullptr;
        if (clip)
            b.clip = *clip;
        b.firstIndex = std::uint32_t(indices.size());
        batches.push_back(std::move(b));
    }
    auto base = std::uint32_t(vertices.size());
    glm::vec2 ax(toWindow[0]), ay(toWindow[1]), origin(toWindow[3]);
    for (const UiVertex& v : mesh.vertices)
        vertices.push_back({origin + ax * v.position.x + ay * v.position.y, v.uv, v.color * tint});
    for (std::uint32_t i : mesh.indices)
        indices.push_back(base + i);
    batches.back().indexCount += std::uint32_t(mesh.indices.size());
}

const TexturePtr& whiteTexture()
{
    static TexturePtr white = [] {
        auto t = std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255});
        t->repeat = false;
        return t;
    }();
    return white;
}

} // namespace engine
