/*
 * Finds sprites by name and turns images into quads or triangle fans. Sprites::find() goes through
 * a process-wide store, then a single PNG, then an atlas, and remembers failures. The Image and
 * RawImage setters pass through setField(), so a changed value makes the next mesh() call
 * populate(), which picks the plain, sliced or filled geometry. Vertices carry the colour, while
 * texture() supplies the sprite's texture or plain white.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

struct SpriteStore {
    std::map<std::string, SpritePtr, std::less<>> sprites;
    // Names that no file provided; find() gives up on them at once, without touching the disk or
    // logging again.
    std::set<std::string, std::less<>> missing;
};

SpriteStore& store()
{
    static SpriteStore s;
    return s;
}

std::filesystem::path locate(const std::string& relative)
{
    // Resources is tried first, so it wins when both folders hold the same relative path. An empty
    // path means neither does.
    for (const auto& base : {Application::dataPath() / "Resources", Application::dataPath()}) {
        std::filesystem::path p = base / relative;
        if (std::filesystem::exists(p))
            return p;
    }
    return {};
}

bool readJson(const std::filesystem::path& path, nlohmann::json& out)
{
    // Checked before opening: opening a FIFO to read waits for a writer, forever.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    std::ifstream in(path);
    if (!in)
        return false;
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the return
    // below reports as false.
    out = nlohmann::json::parse(text.str(), nullptr, false);
    return !out.is_discarded();
}

// Borders as [left, bottom, right, top] or {"left": …, "bottom": …, "right": …, "top": …}.
glm::vec4 readBorder(const nlohmann::json& j)
{
    // Sides that are absent or not numbers stay 0, so a partial description is accepted.
    glm::vec4 b(0.0f);
    auto it = j.find("border");
    if (it == j.end())
        return b;
    if (it->is_array() && it->size() == 4) {
        for (int i = 0; i < 4; ++i)
            b[i] = (*it)[std::size_t(i)].is_number() ? (*it)[std::size_t(i)].get<float>() : 0.0f;
    } else if (it->is_object()) {
        const char* sides[4] = {"left", "bottom", "right", "top"};
        for (int i = 0; i < 4; ++i)
            if (auto side = it->find(sides[i]); side != it->end() && side->is_number())
                b[i] = side->get<float>();
    }
    return b;
}

// Builds a sprite that covers a whole PNG. A missing file returns nullptr without a message,
// because find() may still get the name from an atlas.
SpritePtr loadSingle(const std::string& name)
{
    std::filesystem::path png = locate(name + ".png");
    if (png.empty())
        return nullptr;
    auto texture = Texture::loadFile(png);
    GROVE_CHECK_OR_RETURN(texture.ok(), nullptr, "sprite \"", name, "\": ", texture.error());
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->texture = texture.value();
    sprite->texture->repeat = false;
    sprite->rect = {0, 0, float(sprite->texture->width()), float(sprite->texture->height())};
    // The border comes from name.json, or from the folder's Sprites.json entry for this sprite.
    nlohmann::json meta;
    std::string base = png.stem().string();
    // A readable name.json wins outright: even when it has no border, Sprites.json is not
    // consulted.
    if (readJson(png.parent_path() / (base + ".json"), meta) && meta.is_object()) {
        sprite->border = readBorder(meta);
    } else if (readJson(png.parent_path() / "Sprites.json", meta) && meta.is_object()) {
        auto all = meta.find("sprites");
        if (all != meta.end() && all->is_object() && all->contains(base) && (*all)[base].is_object())
            sprite->border = readBorder((*all)[base]);
    }
    return sprite;
}

// Loads every sprite of the atlas `atlas` (its PNG and JSON description) into the store.
void loadAtlas(const std::string& atlas)
{
    std::filesystem::path png = locate(atlas + ".png");
    std::filesystem::path json = locate(atlas + ".json");
    nlohmann::json desc;
    // Leaves quietly when the folder part of a name is not an atlas; find() then logs the sprite
    // as missing.
    if (png.empty() || json.empty() || !readJson(json, desc) || !desc.is_object())
        return;
    auto texture = Texture::loadFile(png);
    GROVE_CHECK_OR_RETURN(texture.ok(), , "sprite atlas \"", atlas, "\": ", texture.error());
    TexturePtr tex = texture.value();
    tex->repeat = false;
    auto sprites = desc.find("sprites");
    if (sprites == desc.end())
        return;
    // Registers one sprite under "atlas/name", the same key find() looks up. All sprites of the
    // atlas share the one texture.
    auto addOne = [&](const std::string& spriteName, const nlohmann::json& s) {
        auto r = s.find("rect");
        float rect[4] = {0, 0, 0, 0};
        if (r != s.end() && r->is_array() && r->size() == 4) {
            for (int i = 0; i < 4; ++i)
                rect[i] = (*r)[std::size_t(i)].get<float>();
        } else {
            // Without a four-element "rect", the values come from the keys "x", "y", "w" and "h",
            // each 0 if absent.
            for (int i = 0; i < 4; ++i)
                rect[i] = s.value(std::string(1, "xywh"[i]), 0.0f);
        }
        auto sprite = std::make_shared<Sprite>();
        sprite->name = atlas + "/" + spriteName;
        sprite->texture = tex;
        // Descriptions count rows from the top like image editors unless they say otherwise; textures
        // keep row 0 at the bottom.
        bool fromTop = desc.value("origin", std::string("top-left")) != "bottom-left";
        // Flipping needs the height too, since y names the top edge in one system and the bottom
        // edge in the other: in a texture 256 high, a sprite at y 10 and 40 high starts at 256 -
        // 10 - 40 = 206.
        sprite->rect = {rect[0], fromTop ? float(tex->height()) - rect[1] - rect[3] : rect[1], rect[2], rect[3]};
        sprite->border = readBorder(s);
        store().sprites[sprite->name] = sprite;
    };
    if (sprites->is_array()) {
        for (const auto& s : *sprites)
            if (s.is_object() && s.contains("name") && s["name"].is_string())
                addOne(s["name"].get<std::string>(), s);
    } else if (sprites->is_object()) {
        for (const auto& [key, s] : sprites->items())
            if (s.is_object())
                addOne(key, s);
    }
}

} // namespace

// Looks in the store, then the known failures, then the files. For "SpriteAtlas/Icons/coin" it
// tries coin.png in the folder SpriteAtlas/Icons, then loads the atlas "SpriteAtlas/Icons" and
// looks for the full name again.
SpritePtr Sprites::find(std::string_view name)
{
    SpriteStore& s = store();
    if (auto it = s.sprites.find(name); it != s.sprites.end())
        return it->second;
    if (s.missing.count(name))
        return nullptr;
    std::string key(name);
    SpritePtr sprite = loadSingle(key);
    if (!sprite)
        if (std::size_t slash = key.rfind('/'); slash != std::string::npos) {
            // This stores the atlas's other sprites as well, so later lookups of them need no file
            // access.
            loadAtlas(key.substr(0, slash));
            if (auto it = s.sprites.find(key); it != s.sprites.end())
                sprite = it->second;
        }
    if (!sprite) {
        Log::error("no sprite named \"", key, "\" in the application data");
        s.missing.insert(key);
        return nullptr;
    }
    // Needed for a sprite from its own PNG; one from an atlas is already stored under this key.
    s.sprites[key] = sprite;
    return sprite;
}

void Sprites::add(SpritePtr sprite)
{
    // A name that failed earlier must leave the missing set, or the two would disagree about it.
    // The sprite must not be null, as its name is the key.
    store().missing.erase(sprite->name);
    store().sprites[sprite->name] = std::move(sprite);
}

// Forgetting the failures too lets find() try those names on disk again. Images keep the sprites
// they hold through their shared pointers.
void Sprites::clear()
{
    store().sprites.clear();
    store().missing.clear();
}

void Image::setSprite(SpritePtr v)
{
    // Compares pointers, not contents: another Sprite object with equal values still causes a
    // rebuild.
    setField(m_sprite, v);
}
void Image::setType(ImageType v)
{
    setField(m_type, v);
}
void Image::setFillMethod(FillMethod v)
{
    setField(m_fillMethod, v);
}
void Image::setFillOrigin(int v)
{
    setField(m_fillOrigin, v);
}
void Image::setFillClockwise(bool v)
{
    setField(m_fillClockwise, v);
}
void Image::setPreserveAspect(bool v)
{
    setField(m_preserveAspect, v);
}
void Image::setPixelsPerUnitMultiplier(float v)
{
    setField(m_borderScale, v);
}
void RawImage::setTexture(TexturePtr v)
{
    setField(m_texture, v);
}
void RawImage::setUvRect(const glm::vec4& v)
{
    setField(m_uvRect, v);
}

void Image::setFillAmount(float amount)
{
    // Clamping comes before the comparison, so setting 1.2 on a full image changes nothing and
    // rebuilds nothing.
    setField(m_fillAmount, std::clamp(amount, 0.0f, 1.0f));
}

void Image::setSpriteName(const std::string& name)
{
    setSprite(name.empty() ? nullptr : Sprites::find(name));
}

TexturePtr Image::texture() const
{
    return m_sprite && m_sprite->texture ? m_sprite->texture : whiteTexture();
}

void Image::populate(UiMesh& mesh, const Rect& rectIn)
{
    glm::vec2 uvLo(0.0f), uvHi(1.0f);
    if (m_sprite && m_sprite->texture) {
        glm::vec2 size(m_sprite->texture->width(), m_sprite->texture->height());
        // Pixels become texture fractions: a sprite from x 64 to 128 in a texture 256 wide gets u
        // from 0.25 to 0.5.
        uvLo = m_sprite->rect.min() / size;
        uvHi = m_sprite->rect.max() / size;
    }
    Rect rect = rectIn;
    // Sliced images are left out because they stretch by design. Both heights must be positive as
    // they are divisors here.
    if (m_preserveAspect && m_type != ImageType::Sliced && m_sprite && m_sprite->rect.height > 0 && rect.height > 0) {
        float aspect = m_sprite->rect.width / m_sprite->rect.height;
        // A rectangle too wide for the sprite is narrowed and centred: a square sprite in 200 by
        // 100 becomes 100 wide, moved right by 50. Otherwise the height shrinks the same way.
        if (rect.width / rect.height > aspect) {
            float w = rect.height * aspect;
            rect.x += (rect.width - w) * 0.5f;
            rect.width = w;
        } else {
            float h = rect.width / aspect;
            rect.y += (rect.height - h) * 0.5f;
            rect.height = h;
        }
    }
    glm::vec4 c = color().vec();
    // A sliced image without borders falls through to the single quad.
    if (m_type == ImageType::Sliced && m_sprite && m_sprite->border != glm::vec4(0.0f))
        sliced(mesh, rect, uvLo, uvHi, c);
    else if (m_type == ImageType::Filled)
        filled(mesh, rect, uvLo, uvHi, c);
    else
        mesh.addQuad(rect.min(), rect.max(), uvLo, uvHi, c);
}

// Cuts the rectangle and the sprite along four lines per axis and pairs the cells, giving up to
// nine quads.
void Image::sliced(UiMesh& mesh, const Rect& rect, glm::vec2 uvLo, glm::vec2 uvHi, const glm::vec4& c) const
{
    const glm::vec4& b = m_sprite->border; // left, bottom, right, top in sprite pixels
    glm::vec2 texSize(m_sprite->texture->width(), m_sprite->texture->height());
    glm::vec2 lo = rect.min(), hi = rect.max();
    glm::vec2 edgeLo(b.x, b.y), edgeHi(b.z, b.w);
    edgeLo *= m_borderScale;
    edgeHi *= m_borderScale;
    // Borders wider than the rectangle shrink together so the corners never overlap.
    for (int axis = 0; axis < 2; ++axis) {
        float sum = edgeLo[axis] + edgeHi[axis];
        float span = hi[axis] - lo[axis];
        if (sum > span && sum > 0.0f) {
            // Both sides shrink by the same factor: borders of 30 and 10 in a span of 20 become 15
            // and 5, leaving no middle.
            edgeLo[axis] *= span / sum;
            edgeHi[axis] *= span / sum;
        }
    }
    float xs[4] = {lo.x, lo.x + edgeLo.x, hi.x - edgeHi.x, hi.x};
    float ys[4] = {lo.y, lo.y + edgeLo.y, hi.y - edgeHi.y, hi.y};
    // Texture cuts use the borders in sprite pixels, without the scale or the shrinking, so a
    // corner shows all its pixels at whatever size it is drawn.
    float us[4] = {uvLo.x, uvLo.x + b.x / texSize.x, uvHi.x - b.z / texSize.x, uvHi.x};
    float vs[4] = {uvLo.y, uvLo.y + b.y / texSize.y, uvHi.y - b.w / texSize.y, uvHi.y};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if (xs[x + 1] > xs[x] && ys[y + 1] > ys[y])
                mesh.addQuad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, c);
}

void Image::filled(UiMesh& mesh, const Rect& rect, glm::vec2 uvLo, glm::vec2 uvHi, const glm::vec4& c) const
{
    float f = m_fillAmount;
    if (f <= 0.0f)
        return;
    glm::vec2 lo = rect.min(), hi = rect.max();
    if (m_fillMethod != FillMethod::Radial360) {
        int axis = m_fillMethod == FillMethod::Horizontal ? 0 : 1;
        glm::vec2 qlo = lo, qhi = hi, ulo = uvLo, uhi = uvHi;
        // Position and uv are cut by the same fraction, so the image is uncovered rather than
        // squeezed. On a width of 200 with f at 0.25, origin 0 draws 0 to 50 and any other origin
        // draws 150 to 200.
        if (m_fillOrigin == 0) {
            qhi[axis] = lo[axis] + (hi[axis] - lo[axis]) * f;
            uhi[axis] = uvLo[axis] + (uvHi[axis] - uvLo[axis]) * f;
        } else {
            qlo[axis] = hi[axis] - (hi[axis] - lo[axis]) * f;
            ulo[axis] = uvHi[axis] - (uvHi[axis] - uvLo[axis]) * f;
        }
        mesh.addQuad(qlo, qhi, ulo, uhi, c);
        return;
    }
    // A fan around the centre: from the origin side, sweeping clockwise or not, through `f` of a turn.
    glm::vec2 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    float dir = m_fillClockwise ? 1.0f : -1.0f;
    // A full turn takes 48 steps and half a turn 24; very small amounts still get two.
    int steps = std::max(2, int(std::ceil(f * 48.0f)));
    auto point = [&](float angle) {
        glm::vec2 d(std::cos(angle), std::sin(angle));
        // Dividing by the larger component pushes the direction out to the edge of a square: at
        // 45° both components become 1, the corner. Multiplying by `half` then fits it to the
        // rectangle.
        float k = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
        return centre + d * k * half;
    };
    auto uvOf = [&](glm::vec2 p) { return uvLo + (p - lo) / (hi - lo) * (uvHi - uvLo); };
    // Clockwise on screen is a decreasing angle; "from the bottom" starts at -90°, right at 0°.
    float origin = m_fillOrigin % 4 == 0   ? -glm::half_pi<float>()
                   : m_fillOrigin % 4 == 1 ? 0.0f
                   : m_fillOrigin % 4 == 2 ? glm::half_pi<float>()
                                           : glm::pi<float>();
    // Indices count from the vertices already in the mesh. The centre sits at `base` and the steps
    // + 1 rim points follow it, so the last triangle ends at base + steps + 1.
    auto base = std::uint32_t(mesh.vertices.size());
    mesh.vertices.push_back({centre, uvOf(centre), c});
    for (int i = 0; i <= steps; ++i) {
        // A clockwise quarter from the bottom runs from -90° to -180°, covering the lower left.
        float a = origin - dir * glm::two_pi<float>() * f * float(i) / float(steps);
        // Clamping removes rounding error that could put a rim point just outside the rectangle
        // and its uv range.
        glm::vec2 p = glm::clamp(point(a), lo, hi);
        mesh.vertices.push_back({p, uvOf(p), c});
    }
    for (int i = 0; i < steps; ++i) {
        mesh.indices.push_back(base);
        mesh.indices.push_back(base + std::uint32_t(i) + 1);
        mesh.indices.push_back(base + std::uint32_t(i) + 2);
    }
}

void RawImage::setTextureName(const std::string& name)
{
    setTexture(name.empty() ? nullptr : Texture::named(name));
}

void RawImage::populate(UiMesh& mesh, const Rect& rect)
{
    // The last two components are a size, so the far corner is a sum: {0.5, 0, 0.5, 1} shows the
    // right half.
    glm::vec2 uvLo(m_uvRect.x, m_uvRect.y);
    mesh.addQuad(rect.min(), rect.max(), uvLo, uvLo + glm::vec2(m_uvRect.z, m_uvRect.w), color().vec());
}

void Image::describe(TypeBuilder<Image>& type)
{
    type.base<Graphic>()
        .property("sprite", &Image::setSpriteName)
        .property("imageType", &Image::setType)
        .property("fillMethod", &Image::setFillMethod)
        .property("fillAmount", &Image::setFillAmount)
        .property("fillOrigin", &Image::setFillOrigin)
        .property("fillClockwise", &Image::setFillClockwise)
        .property("preserveAspect", &Image::setPreserveAspect)
        .property("pixelsPerUnitMultiplier", &Image::setPixelsPerUnitMultiplier);
}

void RawImage::describe(TypeBuilder<RawImage>& type)
{
    type.base<Graphic>().property("texture", &RawImage::setTextureName).property("uvRect", &RawImage::setUvRect);
}

} // namespace engine
