// The frame walk both renderers share: gather the frame's input (FrameInput: cameras, renderers,
// lighting), build the queue from it, draw the sun's shadow map (static casters first, their depth
// kept by the backend while it holds, see StaticShadowCache), then every camera pass (clear, opaque
// items, the sky behind them, transparent items far to near, overlay drawers). Subclasses supply the
// drawing and read nothing of the scene; the walk does the counting, so the null renderer reports the
// GL renderer's draw calls. Where the picture store keeps the picture (PictureStore.h), a frame whose
// fingerprint equals the last drawn one is not drawn again; one
// that differs is drawn only inside its damaged rectangles (the overlay draws that changed, and the
// world outside opaque panels when it changed), each walked once with what meets it, the rest of the
// picture kept. A new target size, other cameras or overlay draws, moved panels or invalidate() draw
// the whole frame.
#pragma once

#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/render/DamageRegion.h"
#include "engine/render/FrameInput.h"
#include "engine/render/PictureStore.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticShadowCache.h"

namespace engine {

/// One camera pass, ready to draw.
struct CameraView {
    const Camera* camera = nullptr;
    glm::ivec4 viewport{0};
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    bool clearColor = false;
    bool clearDepth = false;
    bool sky = false;
    glm::vec4 clearColorValue{0.0f};
    int cullingMask = -1;

    auto fields() const
    {
        return std::tie(camera, viewport, view, projection, position, clearColor, clearDepth, sky, clearColorValue,
                        cullingMask);
    }
    friend bool operator==(const CameraView& a, const CameraView& b) { return a.fields() == b.fields(); }
};

/// The sun's shadow map projection for this frame.
struct ShadowView {
    bool enabled = false;
    glm::mat4 viewProjection{1.0f};
    /// The side of the square map in texels.
    int resolution = 1024;

    auto fields() const { return std::tie(enabled, viewProjection, resolution); }
    friend bool operator==(const ShadowView& a, const ShadowView& b) { return a.fields() == b.fields(); }
};

/// A shadow projection (orthographic, along `lightDirection`) over `region` (the receivers whose shadows
/// are seen), deep enough to hold every caster between the light and it; disabled when no caster
/// lies over the region.
ShadowView fitShadow(const Bounds& casters, const Bounds& region, const glm::vec3& lightDirection);

/// The camera's pass on a screen of `size` pixels; `base` gives the viewport of an overlay camera.
CameraView makeCameraView(const Camera& camera, const Camera& base, glm::ivec2 size);

class SceneRenderer : public Renderer, private DrawSink {
public:
    /// Frames are kept, redrawn and shown as `store` promises; `measuring` (which outlives the
    /// renderer) is read each frame.
    explicit SceneRenderer(PictureStore store = PictureStore::OwnTarget, const FrameMeasuring* measuring = nullptr)
        : m_store(store), m_measuring(measuring)
    {
    }

    /// Draws the scene as it stands (FrameInput::gather).
    bool render(glm::ivec2 size) override;
    /// Draws `input` into a target of `size` pixels; the same promise as render(size).
    bool render(const FrameInput& input, glm::ivec2 size);
    void invalidate() override { m_drawn.reset(); }
    PictureStore pictureStore() const override { return m_store; }
    const RenderStats& stats() const override { return m_stats; }
    const RenderQueue& queue() const { return m_queue; }
    /// The rectangle around everything the last drawn frame drew again (the whole target when drawn
    /// in full); x, y, width, height, origin bottom-left.
    glm::ivec4 redrawnBounds() const;

protected:
    /// The frame's figures, for what only the drawing knows (pixels, uploads).
    RenderStats& frameStats() { return m_stats; }
    /// True when the frame's first pass paints every pixel of the target (a sky or a colour over the
    /// whole window), so nothing needs clearing before it.
    bool firstPassCovers(glm::ivec2 size) const;
    virtual void beginFrame(glm::ivec2 size) = 0;
    /// Everything until the next call draws inside `pixels` only (one damaged rectangle; the whole
    /// target on a full redraw), after the shadow pass; a target the first pass does not cover is
    /// cleared there.
    virtual void beginRegion(const glm::ivec4& pixels) = 0;
    /// Starts drawing the shadow map; `clear`: from nothing, else onto the depth it holds (the static
    /// casters' depth, kept or restored).
    virtual void beginShadowPass(const ShadowView& shadow, bool clear) = 0;
    /// Keeps a copy of the shadow map's depth (the static casters', drawn first).
    virtual void storeStaticShadows() = 0;
    /// Puts the copy kept by storeStaticShadows back into the shadow map.
    virtual void restoreStaticShadows() = 0;
    virtual void drawShadowCaster(const DrawItem& item) = 0;
    virtual void endShadowPass() = 0;
    virtual void beginCamera(const CameraView& view, const FrameLighting& lighting, const ShadowView& shadow) = 0;
    virtual void drawSky(const CameraView& view, const FrameLighting& lighting) = 0;
    virtual void drawItem(const DrawItem& item, const CameraView& view) = 0;
    virtual void beginOverlays(const CameraView& view) = 0;
    virtual void drawOverlayMesh(const Mesh& mesh, const Material& material, const glm::mat4& model) = 0;
    /// Draws a 3D model among the overlays; afterwards the overlays' state is back, unclipped.
    virtual void drawOverlayModel(const OverlayModel& model) = 0;
    virtual void clipOverlays(const glm::ivec4* pixels) = 0;
    /// Keeps the pass's scene (and sky) out of these pixel rectangles, which overlays paint opaque
    /// later in the frame; called after the pass's clear.
    virtual void maskCovered(const std::vector<glm::ivec4>& pixels) = 0;
    virtual void endFrame() = 0;
    const FrameMeasuring* measuring() const { return m_measuring; }

private:
    // Overlay drawers are run once per frame into this list (their meshes and materials outlive the
    // frame), so the frame can be compared with the last one before anything is drawn.
    struct OverlayCall {
        const Mesh* mesh;
        const Material* material;
        glm::mat4 model;
        bool clipped;
        glm::ivec4 clip;
        const OverlayModel* model3d = nullptr; // instead of the mesh: a 3D model pass
        glm::ivec4 pixels{0};                  // where it may draw
        std::uint64_t digest = 0;              // of the fields below, and the pass's view

        auto fields() const { return std::tie(mesh, material, model, clipped, clip, model3d); }
    };
    struct Pass {
        CameraView view;
        std::size_t firstOverlay;
        std::size_t overlayCount;
    };
    // The last frame drawn, to tell what the next one changes.
    struct Drawn {
        std::uint64_t world = 0;
        std::uint64_t layout = 0;
        std::vector<std::uint64_t> overlayDigests;
        std::vector<glm::ivec4> overlayPixels;
    };
    struct SortEntry {
        float distance;
        std::size_t index;
        const DrawItem* item;
    };

    void drawMesh(const Mesh& mesh, const Material& material, const glm::mat4& model) override;
    void drawModel(const OverlayModel& model) override;
    void setClipRect(const glm::ivec4* pixels) override;
    void coverOpaque(const glm::ivec4& pixels) override;
    // The covered rectangles that hold for pass `p`: reported by its overlays or a later pass's, with
    // every pass after the reporting one clearing its depth (so the mask reaches no pass drawn on top).
    void coveredFor(std::size_t p, std::vector<glm::ivec4>& out) const;
    void count(const DrawItem& item);
    // Gathers the frame: the queue, each pass's view, transparent order and overlays, then the shadow.
    void record(const FrameInput& input, glm::ivec2 size);
    // Fits the shadow to what the main camera's pass shows and counts its draws.
    void recordShadow(const FrameInput& input);
    // Where each overlay call draws and a digest of it.
    void describeOverlays();
    // Everything but the overlays: the world's digest, and the frame's layout (target, cameras'
    // viewports, overlay count, opaque panels), whose change draws the whole frame.
    std::uint64_t worldFingerprint(const FrameInput& input, glm::ivec2 size) const;
    std::uint64_t layoutFingerprint(glm::ivec2 size) const;
    // The damaged rectangles against the last frame drawn; false when nothing changed.
    bool findDamage(glm::ivec2 size, std::uint64_t world, std::uint64_t layout);
    void draw(const FrameInput& input, glm::ivec2 size);
    void drawShadow();
    void drawRegion(const glm::ivec4& region, const FrameLighting& lighting);
    // Whether `item` (opaque items first, then transparent, by queue index) may draw in `region` of pass `p`.
    bool meets(std::size_t index, std::size_t p, const glm::ivec4& region);
    void issue(const DrawItem& item);
    bool visible(const DrawItem& item, const CameraView& view) const;
    bool drawsScene(const CameraView& view) const;

    RenderQueue m_queue;
    RenderStats m_stats;
    ShadowView m_shadow;
    // The static casters of this frame's shadow (see StaticShadowCache::plan) and whether any caster moves.
    std::uint64_t m_staticCasters = 0;
    bool m_movingCasters = false;
    StaticShadowCache m_staticShadows;
    std::vector<Pass> m_passes;
    std::vector<OverlayCall> m_overlays;
    struct Covered {
        std::size_t pass;
        glm::ivec4 pixels;
    };
    std::vector<Covered> m_covered;
    std::vector<glm::ivec4> m_mask;
    std::vector<SortEntry> m_sorted; // per pass, back to back: each pass's visible transparent items
    std::vector<std::size_t> m_sortedStart;
    bool m_clipped = false;
    glm::ivec4 m_clip{0};
    std::optional<Drawn> m_drawn;
    PictureStore m_store;
    const FrameMeasuring* m_measuring;
    // This frame: its damage (the whole target when m_full), whether the shadow map is drawn again,
    // and the items' world bounds for the regions' culling (computed on first use).
    DamageRegion m_damage;
    bool m_full = true;
    bool m_drawShadow = true;
    std::vector<Bounds> m_itemBounds;
};

} // namespace engine
