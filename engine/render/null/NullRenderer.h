// The renderer of headless runs: walks the frame exactly as the GL renderer does (so batching and draw
// counts are the same, and frames are skipped and redrawn in part as its picture store promises) but
// draws nothing and has no pixels.
#pragma once

#include "engine/render/SceneRenderer.h"

namespace engine {

class NullRenderer : public SceneRenderer {
public:
    using SceneRenderer::SceneRenderer;
    bool readPixels(std::vector<std::uint8_t>&, glm::ivec2&) override { return false; }

protected:
    void beginFrame(glm::ivec2) override {}
    void beginRegion(const glm::ivec4&) override {}
    void beginShadowPass(const ShadowView&, bool) override {}
    void storeStaticShadows() override {}
    void restoreStaticShadows() override {}
    void drawShadowCaster(const DrawItem&) override {}
    void endShadowPass() override {}
    void beginCamera(const CameraView&, const FrameLighting&, const ShadowView&) override {}
    void drawSky(const CameraView&, const FrameLighting&) override {}
    void drawItem(const DrawItem&, const CameraView&) override {}
    void beginOverlays(const CameraView&) override {}
    void drawOverlayMesh(const Mesh&, const Material&, const glm::mat4&) override {}
    void drawOverlayModel(const OverlayModel&) override {}
    void clipOverlays(const glm::ivec4*) override {}
    void maskCovered(const std::vector<glm::ivec4>&) override {}
    void endFrame() override {}
};

} // namespace engine
