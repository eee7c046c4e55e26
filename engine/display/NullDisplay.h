// No screen: the null renderer walks the frame and draws nothing (accounting its frames as the picture
// store asked for would keep them), the display is always visible at the size it was opened with, and
// there are no events but the ones automation injects.
#pragma once

#include "engine/display/Display.h"
#include "engine/render/null/NullRenderer.h"

namespace engine {

class NullDisplay : public Display {
public:
    NullDisplay(glm::ivec2 size, PictureStore store, const FrameMeasuring* measuring)
        : m_size(size), m_renderer(store, measuring)
    {
    }

    Renderer& renderer() override { return m_renderer; }
    PlatformBackend* services() override { return nullptr; }
    void pumpEvents() override;
    /// Nothing can arrive: sleeps the whole time.
    void waitForEvents(double seconds) override;
    bool visible() const override { return true; }
    bool takeExposed() override { return false; }
    void present() override {}
    glm::ivec2 size() const override { return m_size; }

private:
    glm::ivec2 m_size;
    NullRenderer m_renderer;
};

} // namespace engine
