#include "engine/drivers/sdl/detail/SdlDisplay.h"

#include "engine/core/Log.h"
#include "engine/display/NullDisplay.h"

namespace engine {

std::unique_ptr<Display> Display::open(const DisplayDesc& desc, std::string& error)
{
    if (desc.kind == DisplayKind::Null)
        return std::make_unique<NullDisplay>(desc.size);
    return SdlDisplay::open(desc, error);
}

std::unique_ptr<SdlDisplay> SdlDisplay::open(const DisplayDesc& desc, std::string& error)
{
    std::unique_ptr<SdlDisplay> d(new SdlDisplay());
    d->m_offscreen = desc.kind == DisplayKind::Offscreen;
    WindowDesc window{.title = desc.title,
                      .width = desc.size.x,
                      .height = desc.size.y,
                      .offscreen = d->m_offscreen,
                      .glesOnly = desc.glesOnly,
                      .iconFile = desc.iconFile};
    d->m_window = SdlWindow::open(window, error);
    if (!d->m_window) {
        error = (d->m_offscreen ? "pixels need an offscreen GL context, and none can be had: "
                                : "cannot open the game window (try --headless): ") +
                error;
        return nullptr;
    }
    d->m_renderer = GlRenderer::create(d->m_window->gles(), error, d->m_window->deviceName());
    if (!d->m_renderer) {
        error = "the GL context cannot run the renderer: " + error;
        return nullptr;
    }
    if (!d->m_offscreen)
        d->m_renderer->setWindowKeepsPicture(d->m_window->presentsParts());
    // Smooth edges in the window where the GPU affords them.
    int samples = d->m_renderer->setMultisample(d->m_offscreen ? desc.multisample.value_or(0) : desc.multisample);
    Log::info("multisampling: ", samples ? std::to_string(samples) + " samples a pixel" : std::string("off"));
    if (d->m_renderer->picturesInWindow())
        Log::info("frames: the window keeps its picture; each frame shows only what it drew again");
    return d;
}

void SdlDisplay::present()
{
    if (m_renderer->picturesInWindow())
        m_window->presentPart(m_renderer->redrawnBounds());
    else
        m_window->present();
}

bool SdlDisplay::readShownPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size)
{
    size = m_window->screenSize();
    return !m_offscreen && m_window->readShown(rgba, size);
}

} // namespace engine
