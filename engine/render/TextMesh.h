// 3D text: a quad in the world showing a line (or lines) of text, facing -Z like the quad primitive.
// The text is rasterised with the game's font into the quad's own texture, rebuilt when it changes.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistryFwd.h"
#include "engine/render/Font.h"

namespace engine {

class MeshRenderer;

class TextMesh : public Component {
public:
    static void describe(TypeBuilder<TextMesh>& type);

    const std::string& text() const { return m_text; }
    void setText(const std::string& text);
    /// The height of one line in world units.
    float characterSize() const { return m_characterSize; }
    void setCharacterSize(float size);
    const glm::vec4& color() const { return m_color; }
    void setColor(const glm::vec4& color);
    /// "left", "center" or "right": the quad's anchor and the alignment of its lines.
    void setAlignmentName(const std::string& name);
    /// Raster resolution in pixels per line; higher is sharper up close.
    void setPixelSize(int pixels);

    /// The quad's size in world units (zero before the first build or for empty text).
    glm::vec2 size() const { return m_size; }

    void awake() override;

private:
    void rebuild();

    std::string m_text;
    float m_characterSize = 1.0f;
    glm::vec4 m_color{1.0f};
    TextAlignment m_alignment = TextAlignment::Center;
    int m_pixelSize = 64;
    glm::vec2 m_size{0.0f};
    bool m_awake = false;
};

} // namespace engine
