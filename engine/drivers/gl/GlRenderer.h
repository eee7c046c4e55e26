// The GL renderer: draws the shared frame walk with OpenGL 3.3 core or GLES 3.0 on the current context
// into the picture store chosen when it is made (PictureStore.h): a picture of its own kept from frame
// to frame (multisampled when asked), copied or resolved whole to the window after each drawn frame;
// the window's back buffer, which keeps its picture; or the window's back buffer drawn whole each frame.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/SceneRenderer.h"

namespace engine {

struct GlRendererDesc {
    /// A GLES context (shaders pick their header by it).
    bool gles = false;
    /// The GPU's name where the context's own name hides it (a browser's).
    std::string deviceName{};
    PictureOptions picture{};
    /// The context draws to SDL's offscreen surface, not a window.
    bool offscreen = false;
    /// The window shows parts of its back buffer, which keeps its picture.
    bool windowKeepsPicture = false;
    /// The window's drawable size, where the picture is first made.
    glm::ivec2 size{0};
    /// Read each frame; outlives the renderer.
    const FrameMeasuring* measuring = nullptr;
};

class GlRenderer : public SceneRenderer {
public:
    /// Builds the shaders, the shadow map and the picture `desc` asks for on the current context.
    /// Returns nullptr and sets `error` when the context cannot run them or give that picture.
    static std::unique_ptr<GlRenderer> create(const GlRendererDesc& desc, std::string& error);
    ~GlRenderer() override;

    bool readPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) override;
    /// Samples per pixel of the picture (0: none).
    int samples() const;

protected:
    void beginFrame(glm::ivec2 size) override;
    void beginRegion(const glm::ivec4& pixels) override;
    void beginShadowPass(const ShadowView& shadow, bool clear) override;
    void storeStaticShadows() override;
    void restoreStaticShadows() override;
    void drawShadowCaster(const DrawItem& item) override;
    void endShadowPass() override;
    void beginCamera(const CameraView& view, const FrameLighting& lighting, const ShadowView& shadow) override;
    void drawSky(const CameraView& view, const FrameLighting& lighting) override;
    void drawItem(const DrawItem& item, const CameraView& view) override;
    void beginOverlays(const CameraView& view) override;
    void drawOverlayMesh(const Mesh& mesh, const Material& material, const glm::mat4& model) override;
    void drawOverlayModel(const OverlayModel& model) override;
    void clipOverlays(const glm::ivec4* pixels) override;
    void maskCovered(const std::vector<glm::ivec4>& pixels) override;
    void endFrame() override;

private:
    struct Impl;
    GlRenderer(PictureStore store, const FrameMeasuring* measuring, std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
