/*
 * Turns a string into a textured quad on the component's own game object. The setters store a
 * value and call rebuild, which returns early until awake has run. From then on each call does the
 * whole job again, even for a colour change: rasterise the text, fill the material's texture, then
 * size and place the quad from the bitmap. The measured size is left in m_size for callers.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void TextMesh::setText(const std::string& text)
{
    m_text = text;
    rebuild();
}

void TextMesh::setCharacterSize(float size)
{
    m_characterSize = size;
    rebuild();
}

void TextMesh::setColor(const glm::vec4& color)
{
    m_color = color;
    rebuild();
}

// An unknown name is logged and the alignment in force stays.
void TextMesh::setAlignmentName(const std::string& name)
{
    if (name == "left")
        m_alignment = TextAlignment::Left;
    else if (name == "center")
        m_alignment = TextAlignment::Center;
    else if (name == "right")
        m_alignment = TextAlignment::Right;
    else
        Log::error("TextMesh alignment: unknown value \"", name, "\" (expected left, center or right)");
    rebuild();
}

void TextMesh::setPixelSize(int pixels)
{
    m_pixelSize = std::clamp(pixels, 8, 256);
    rebuild();
}

void TextMesh::awake()
{
    m_awake = true;
    rebuild();
}

void TextMesh::rebuild()
{
    // Scene files set several fields before the object wakes; build once, at awake.
    if (!m_awake)
        return;
    // The filter and renderer are added when absent, even for empty text, so later code can rely
    // on both.
    GameObject* go = gameObject();
    auto* filter = go->GetComponent<MeshFilter>();
    if (!filter)
        filter = go->AddComponent<MeshFilter>();
    auto* renderer = go->GetComponent<MeshRenderer>();
    if (!renderer)
        renderer = go->AddComponent<MeshRenderer>();

    std::shared_ptr<Font> font = Font::get();
    // With no font or no text the mesh is removed and the size reads zero; the material keeps its
    // last state.
    if (!font || m_text.empty()) {
        filter->setMesh(nullptr);
        m_size = glm::vec2(0.0f);
        return;
    }
    TextBitmap bitmap = font->rasterize(m_text, m_pixelSize, m_alignment);
    // White texels carrying the coverage as alpha; the material's colour tints them. Rows go bottom-up.
    std::vector<std::uint8_t> rgba(std::size_t(bitmap.width) * bitmap.height * 4, 255);
    // The bitmap's first row is the top of the text, while texture row 0 is the bottom: with
    // height 3, row 0 lands in row 2.
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x)
            rgba[(std::size_t(bitmap.height - 1 - y) * bitmap.width + x) * 4 + 3] =
                bitmap.alpha[std::size_t(y) * bitmap.width + x];

    Material* material = renderer->material();
    if (!material->texture)
        material->texture = std::make_shared<Texture>(bitmap.width, bitmap.height, std::move(rgba));
    else
        material->texture->setPixels(bitmap.width, bitmap.height, std::move(rgba));
    material->texture->repeat = false;
    material->transparent = true;
    material->unlit = true;
    material->vertexColors = false;
    material->setColorValue(m_color);
    renderer->castShadows = false;

    int lines = int(std::count(m_text.begin(), m_text.end(), '\n')) + 1;
    // The bitmap's full height stands for all lines. With character size 1, two lines and a 300 x
    // 128 bitmap, a pixel is 2 / 128 units and the quad is 4.6875 x 2. A trailing newline counts
    // as a further line.
    float worldPerPixel = m_characterSize * float(lines) / float(std::max(bitmap.height, 1));
    m_size = glm::vec2(float(bitmap.width), float(bitmap.height)) * worldPerPixel;
    // Alignment moves the quad sideways about the object's origin: left text starts there, right
    // text ends there. Vertically it is centred in every case.
    float left = m_alignment == TextAlignment::Left    ? 0.0f
                 : m_alignment == TextAlignment::Right ? -m_size.x
                                                       : -m_size.x * 0.5f;
    float bottom = -m_size.y * 0.5f;
    glm::vec3 n(0, 0, -1);
    std::vector<Vertex> v = {
        {{left, bottom, 0}, n, glm::vec4(1.0f), {0, 0}},
        {{left + m_size.x, bottom, 0}, n, glm::vec4(1.0f), {1, 0}},
        {{left + m_size.x, bottom + m_size.y, 0}, n, glm::vec4(1.0f), {1, 1}},
        {{left, bottom + m_size.y, 0}, n, glm::vec4(1.0f), {0, 1}},
    };
    // Wound to face -Z, as the quad primitive.
    std::vector<std::uint32_t> idx = {0, 3, 2, 0, 2, 1};
    // Geometry is rewritten in place only while the mesh has a single owner; a mesh held elsewhere
    // too is replaced, so the other holder's shape does not change.
    if (filter->mesh() && filter->mesh().use_count() == 1)
        filter->mesh()->setGeometry(std::move(v), std::move(idx));
    else
        filter->setMesh(std::make_shared<Mesh>(std::move(v), std::move(idx)));
}

void TextMesh::describe(TypeBuilder<TextMesh>& type)
{
    type.property("text", &TextMesh::setText)
        .property("characterSize", &TextMesh::setCharacterSize)
        .property("color", &TextMesh::setColor)
        .property("alignment", &TextMesh::setAlignmentName)
        .property("pixelSize", &TextMesh::setPixelSize);
}

} // namespace engine
