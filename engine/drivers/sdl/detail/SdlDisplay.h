// The SDL display: the game window or SDL's offscreen context, with the GL renderer on its context.
#pragma once

#include <memory>
#include <string>

#include "engine/display/Display.h"
#include "engine/drivers/gl/GlRenderer.h"
#include "engine/drivers/sdl/detail/SdlWindow.h"

namespace engine {

class SdlDisplay : public Display {
public:
    /// Opens the window (offscreen for DisplayKind::Offscreen) and the renderer on its context;
    /// nullptr, with `error` set, when either cannot be had.
    static std::unique_ptr<SdlDisplay> open(const DisplayDesc& desc, std::string& error);

    Renderer& renderer() override { return *m_renderer; }
    /// The window's services; an offscreen display keeps the headless ones (a URL is logged).
    PlatformBackend* services() override { return m_offscreen ? nullptr : m_window.get(); }
    void pumpEvents() override;
    void waitForEvents(double seconds) override { m_window->waitForEvents(seconds); }
    bool visible() const override { return m_window->visible(); }
    bool takeExposed() override { return m_window->takeExposed(); }
    /// Shows the frame as its picture store promises: the part drawn again, or the whole frame.
    void present() override;
    bool readShownPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) override;
    glm::ivec2 size() const override { return m_window->screenSize(); }

private:
    SdlDisplay() = default;

    // Declared first so the renderer's GL objects go before their context.
    std::unique_ptr<SdlWindow> m_window;
    std::unique_ptr<GlRenderer> m_renderer;
    bool m_offscreen = false;
    const PicturePromise* m_promise = nullptr;
};

} // namespace engine
