// Images: sprites (a rectangle of a texture with optional nine-slice borders) drawn simple, sliced
// (corners kept, edges and centre stretched) or filled (a progress bar or dial), tinted by colour.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/TypeRegistryFwd.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct Sprite {
    std::string name;
    TexturePtr texture;
    /// The sprite's rectangle in its texture, in pixels with the origin at the bottom-left.
    Rect rect;
    /// Nine-slice borders in pixels: left, bottom, right, top.
    glm::vec4 border{0.0f};
};
using SpritePtr = std::shared_ptr<const Sprite>;

/// Sprites by name, loaded on first use from the application data folder (under Resources/ or not):
/// "UI/Sprites/Panel" is Panel.png, its border from Panel.json or the folder's Sprites.json
/// ({"sprites": {"Panel": {"border": {"left": …, "top": …, "right": …, "bottom": …}}}});
/// "SpriteAtlas/Icons/coin" is the sprite "coin" of the atlas Icons.png described by Icons.json
/// ({"sprites": {"coin": {"x", "y", "w", "h"}}} or a list with "name" and "rect"; from the top-left
/// unless "origin" is "bottom-left").
class Sprites {
public:
    /// The sprite, or nullptr (logged once) when no file provides it.
    static SpritePtr find(std::string_view name);
    /// Adds or replaces a sprite made in code (tests, generated art).
    static void add(SpritePtr sprite);
    /// Forgets every loaded sprite.
    static void clear();
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    static void describe(TypeBuilder<Image>& type);

    const SpritePtr& sprite() const { return m_sprite; }
    void setSprite(SpritePtr sprite);
    /// Template setter: the sprite's name ("" for none).
    void setSpriteName(const std::string& name);
    ImageType type() const { return m_type; }
    void setType(ImageType type);
    FillMethod fillMethod() const { return m_fillMethod; }
    void setFillMethod(FillMethod method);
    /// 0..1 of the image shown when filled.
    float fillAmount() const { return m_fillAmount; }
    void setFillAmount(float amount);
    /// Horizontal: 0 from the left, 1 from the right; vertical: 0 from the bottom, 1 from the top;
    /// radial: 0 from the bottom, 1 right, 2 top, 3 left.
    int fillOrigin() const { return m_fillOrigin; }
    void setFillOrigin(int origin);
    bool fillClockwise() const { return m_fillClockwise; }
    void setFillClockwise(bool clockwise);
    /// Keep the sprite's aspect ratio inside the rectangle (simple and filled types).
    bool preserveAspect() const { return m_preserveAspect; }
    void setPreserveAspect(bool on);
    /// Reference units per sprite pixel for sliced borders.
    float pixelsPerUnitMultiplier() const { return m_borderScale; }
    void setPixelsPerUnitMultiplier(float m);

    TexturePtr texture() const override;

protected:
    void populate(UiMesh& mesh, const Rect& rect) override;

private:
    void sliced(UiMesh& mesh, const Rect& rect, glm::vec2 uvLo, glm::vec2 uvHi, const glm::vec4& color) const;
    void filled(UiMesh& mesh, const Rect& rect, glm::vec2 uvLo, glm::vec2 uvHi, const glm::vec4& color) const;

    SpritePtr m_sprite;
    ImageType m_type = ImageType::Simple;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    float m_fillAmount = 1.0f;
    int m_fillOrigin = 0;
    bool m_fillClockwise = true;
    bool m_preserveAspect = false;
    float m_borderScale = 1.0f;
};

/// A texture drawn whole (or a uv rectangle of it).
class RawImage : public Graphic {
public:
    static void describe(TypeBuilder<RawImage>& type);

    void setTexture(TexturePtr texture);
    /// Template setter: a Texture::named name.
    void setTextureName(const std::string& name);
    /// The part of the texture shown: x, y, width, height in 0..1.
    const glm::vec4& uvRect() const { return m_uvRect; }
    void setUvRect(const glm::vec4& uv);

    TexturePtr texture() const override { return m_texture ? m_texture : whiteTexture(); }

protected:
    void populate(UiMesh& mesh, const Rect& rect) override;

private:
    TexturePtr m_texture;
    glm::vec4 m_uvRect{0, 0, 1, 1};
};

} // namespace engine

GROVE_UI_ENUM_NAMES(engine::ImageType, "Simple", "Sliced", "Filled")
GROVE_UI_ENUM_NAMES(engine::FillMethod, "Horizontal", "Vertical", "Radial360")
