// The frame walk both renderers share: gather the queue, draw the sun's shadow map, then every camera
// pass (clear, opaque items, the sky behind them, transparent items far to near, overlay drawers). Subclasses supply
// the drawing; the walk does the counting, so the null renderer reports the GL renderer's draw calls.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/RenderQueue.h"

namespace engine {

class Camera;
struct EnvironmentSettings;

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
};

/// The sun's shadow map projection for this frame.
struct ShadowView {
    bool enabled = false;
    glm::mat4 viewProjection{1.0f};
};

/// A shadow projection (orthographic, along `lightDirection`) that covers `casters` within `distance`
/// of `focus`, keeping every caster between the light and that region.
ShadowView fitShadow(const Bounds& casters, const glm::vec3& lightDirection, const glm::vec3& focus, float distance);

/// The camera's pass on a screen of `size` pixels; `base` gives the viewport of an overlay camera.
CameraView makeCameraView(const Camera& camera, const Camera& base, glm::ivec2 size);

class SceneRenderer : public Renderer, private DrawSink {
public:
    void render(glm::ivec2 size) override;
    const RenderStats& stats() const override { return m_stats; }
    const RenderQueue& queue() const { return m_queue; }

protected:
    virtual void beginFrame(glm::ivec2 size) = 0;
    virtual void beginShadowPass(const ShadowView& shadow) = 0;
    virtual void drawShadowCaster(const DrawItem& item) = 0;
    virtual void endShadowPass() = 0;
    virtual void beginCamera(const CameraView& view, const EnvironmentSettings& env, const ShadowView& shadow) = 0;
    virtual void drawSky(const CameraView& view, const EnvironmentSettings& env) = 0;
    virtual void drawItem(const DrawItem& item, const CameraView& view) = 0;
    virtual void beginOverlays(const CameraView& view) = 0;
    virtual void drawOverlayMesh(const Mesh& mesh, const Material& material, const glm::mat4& model) = 0;
    virtual void clipOverlays(const glm::ivec4* pixels) = 0;
    virtual void endFrame() = 0;

private:
    void drawMesh(const Mesh& mesh, const Material& material, const glm::mat4& model) override;
    void setClipRect(const glm::ivec4* pixels) override { clipOverlays(pixels); }
    void count(const DrawItem& item);

    struct SortEntry {
        float distance;
        std::size_t index;
        const DrawItem* item;
    };

    RenderQueue m_queue;
    RenderStats m_stats;
    std::vector<SortEntry> m_sorted;
};

} // namespace engine
