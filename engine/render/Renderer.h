// The renderer interface (GL or null, chosen once at start-up) and the system that draws each frame.
#pragma once

#include <cstdint>
#include <functional>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/render/PictureStore.h"
#include "engine/render/RenderQueue.h"

namespace engine {

/// The kinds of pass a frame is drawn in, for the per-pass pixel counts.
enum class PassKind { Shadow, Opaque, Sky, Transparent, Overlay, Count };

/// What one frame cost the renderer.
struct RenderStats {
    /// Every draw call of the frame: shadow, sky, scene and overlay.
    int drawCalls = 0;
    int shadowDrawCalls = 0;
    int triangles = 0;
    int cameraPasses = 0;
    /// Pixels written by clears of the window's colour or depth.
    std::int64_t clearedPixels = 0;
    /// Texels of the shadow map the frame drew into (0: no shadow pass).
    std::int64_t shadowTexels = 0;
    /// Fragments that passed the depth test, per kind of pass: the GL renderer fills these only while
    /// measuring asks it to (FrameMeasuring::countFragments), on contexts that can count them.
    std::int64_t shadedPixels[int(PassKind::Count)] = {};
    /// Bytes of geometry, instances and textures sent to the GPU.
    std::int64_t uploadedBytes = 0;
    /// What the frame drew again, the rest of the picture kept from the last one: the pixels of its
    /// damaged rectangles (the whole target when redrawn in full; 0 when nothing changed), how many
    /// rectangles, and the draw calls and triangles sent for them (the counts above describe the
    /// whole frame).
    std::int64_t redrawnPixels = 0;
    int redrawRects = 0;
    int issuedDrawCalls = 0;
    int issuedTriangles = 0;
};

/// A small lit 3D scene an overlay draws at one point of its order (a character shown in a panel):
/// its own viewport, projection and light, its depth cleared inside `clip`, nothing drawn outside it.
struct OverlayModel {
    /// Pixel rectangles (x, y, width, height; origin bottom-left) of the picture and of what it may cover.
    glm::ivec4 viewport{0};
    glm::ivec4 clip{0};
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    /// The direction the light travels, in the items' space, and its colour; the ambient light.
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};
    glm::vec3 lightColor{1.0f};
    glm::vec3 ambientSky{0.5f};
    glm::vec3 ambientGround{0.3f};
    /// Opaque items, their instance matrices in the view's space.
    std::vector<DrawItem> items;

    auto fields() const
    {
        return std::tie(viewport, clip, view, projection, lightDirection, lightColor, ambientSky, ambientGround, items);
    }
};

/// Where overlay drawers (the widget toolkit) send their batches, in the current camera's view.
/// Overlay batches draw in call order, without depth testing or face culling, blended unless their
/// material is opaque.
class DrawSink {
public:
    virtual ~DrawSink() = default;
    virtual void drawMesh(const Mesh& mesh, const Material& material, const glm::mat4& model) = 0;
    /// Draws `model` (lit, depth-tested, culled) over what the overlay drew so far; it must live
    /// until the frame is drawn.
    virtual void drawModel(const OverlayModel& model) = 0;
    /// Restricts the following draws to a pixel rectangle (x, y, width, height; origin bottom-left);
    /// nullptr lifts the restriction.
    virtual void setClipRect(const glm::ivec4* pixels) = 0;
    /// Says that what was drawn so far paints this pixel rectangle opaque, so the scene beneath it
    /// need not be drawn.
    virtual void coverOpaque(const glm::ivec4& pixels) = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    /// Draws every camera pass into a target of `size` pixels. Where the picture store keeps the
    /// picture, only what changed is drawn again, and the call returns false, drawing nothing, when
    /// the frame would be the same as the last one drawn: the picture already shown is still right.
    /// Without a kept picture every frame is drawn whole (PictureStore.h).
    virtual bool render(glm::ivec2 size) = 0;
    /// The next frame is drawn in full even if nothing changed (the window lost its picture).
    virtual void invalidate() = 0;
    /// Where the picture lives between frames, chosen when the renderer was made.
    virtual PictureStore pictureStore() const = 0;
    virtual const RenderStats& stats() const = 0;
    /// The last frame's pixels (RGBA8, rows bottom-up); false when there are none (the null renderer).
    virtual bool readPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) = 0;
};

/// Plugs a renderer into the world's frame: draws in the present slot unless paused (a minimised window).
/// It joins the frame when made and leaves when destroyed.
class RenderSystem : public System {
public:
    RenderSystem(Renderer& renderer, std::function<glm::ivec2()> targetSize);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// A paused renderer draws nothing; once unpaused it draws the next frame even if nothing changed.
    void setPaused(bool paused);
    bool paused() const { return m_paused; }
    /// True when the frame just stepped was drawn (false when paused, or when nothing changed).
    bool drewLastFrame() const { return m_drew; }
    void present() override;

private:
    Renderer& m_renderer;
    std::function<glm::ivec2()> m_targetSize;
    bool m_paused = false;
    bool m_drew = false;
};

/// Registers Camera, Light, Environment, MeshFilter, MeshRenderer and TextMesh for scene files (idempotent).
void registerRenderTypes();

} // namespace engine
