// The GL renderer: draws the shared frame walk with OpenGL 3.3 core or GLES 3.0 on the current context,
// into a picture of its own kept from frame to frame (multisampled when asked), which each drawn frame
// redraws where damaged and then copies (or resolves) whole to the window, or into a window that keeps
// its own; see setKeepPicture and setWindowKeepsPicture.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/render/SceneRenderer.h"

namespace engine {

class GlRenderer : public SceneRenderer {
public:
    /// Builds the shaders and the shadow map on the current context (`gles`: a GLES context).
    /// `deviceName` is the GPU's name where the context's own name hides it (a browser's). Returns
    /// nullptr and sets `error` when the context cannot run them.
    static std::unique_ptr<GlRenderer> create(bool gles, std::string& error, const std::string& deviceName = {});
    ~GlRenderer() override;

    bool readPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) override;
    /// Counts each pass's fragments into the frame's stats (desktop GL only). Each measured frame
    /// waits for the GPU at its end: for benchmarks and checks.
    void setMeasuring(bool on);
    /// Draws with `requested` samples a pixel (up to what the context allows; 0 or 1: none), or by
    /// default 4 on a GPU and none on a software rasteriser; the next frame is drawn in full. Returns
    /// the samples used.
    int setMultisample(std::optional<int> requested);
    /// Keeps the picture between frames so each redraws only what changed (`requested`), or by default
    /// on a GPU and not on a software rasteriser, where each frame is drawn whole straight into the
    /// window; a multisampled picture is always kept. The next frame is drawn in full.
    void setKeepPicture(std::optional<bool> requested);
    /// Says whether the window's back buffer keeps its picture from one frame to the next (it is
    /// shown a part at a time, never swapped). Then a frame not kept in a picture of the renderer's
    /// own is drawn, where damaged, straight into the window: see picturesInWindow.
    void setWindowKeepsPicture(bool keeps);
    /// True when frames are kept in the window's back buffer: the display shows each frame's
    /// redrawnBounds() of it rather than swapping.
    bool picturesInWindow() const;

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
    bool keepsPicture() const override;

private:
    struct Impl;
    GlRenderer();
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
