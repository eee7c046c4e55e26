/*
 * Opens the display a description asks for: a null one, or an SDL window joined to a GL renderer.
 * The window comes first because the renderer is built on its GL context. The picture store the
 * renderer ends up with then selects the promise, and its presentsPart flag decides whether each
 * frame is shown whole or only where it was redrawn.
 */
#include "engine/drivers/sdl/detail/SdlDisplay.h"

#include "engine/core/Log.h"
#include "engine/display/NullDisplay.h"

namespace engine {

std::unique_ptr<Display> Display::open(const DisplayDesc& desc, std::string& error)
{
    if (desc.kind == DisplayKind::Null)
        return std::make_unique<NullDisplay>(desc.size, desc.picture.store.value_or(PictureStore::OwnTarget),
                                             desc.measuring);
    return SdlDisplay::open(desc, error);
}

std::unique_ptr<SdlDisplay> SdlDisplay::open(const DisplayDesc& desc, std::string& error)
{
    std::unique_ptr<SdlDisplay> d(new SdlDisplay());
    bool offscreen = desc.kind == DisplayKind::Offscreen;
    d->m_offscreen = offscreen;
    WindowDesc window{.title = desc.title,
                      .width = desc.size.x,
                      .height = desc.size.y,
                      .offscreen = offscreen,
                      .glesOnly = desc.glesOnly,
                      .iconFile = desc.iconFile};
    d->m_window = SdlWindow::open(window, error);
    if (!d->m_window) {
        // The window's own message is read before the assignment, so it survives at the end of the
        // longer one.
        error = (offscreen ? "pixels need an offscreen GL context, and none can be had: "
                           : "cannot open the game window (try --headless): ") +
                error;
        return nullptr;
    }
    d->m_renderer = GlRenderer::create({.gles = d->m_window->gles(),
                                        .deviceName = d->m_window->deviceName(),
                                        .picture = desc.picture,
                                        .offscreen = offscreen,
                                        .windowKeepsPicture = !offscreen && d->m_window->presentsParts(),
                                        .size = d->m_window->screenSize(),
                                        .measuring = desc.measuring},
                                       error);
    if (!d->m_renderer) {
        error = "the GL context cannot run the renderer: " + error;
        return nullptr;
    }
    // Kept as a pointer to what promiseOf returns by reference, so that object must outlive the
    // display. pumpEvents and present follow it unchecked, which holds because a display is only
    // handed out once this is set.
    d->m_promise = &promiseOf(d->m_renderer->pictureStore());
    int samples = d->m_renderer->samples();
    Log::info("multisampling: ", samples ? std::to_string(samples) + " samples a pixel" : std::string("off"));
    Log::info("frames are kept in: ", d->m_promise->name);
    return d;
}

void SdlDisplay::pumpEvents()
{
    m_window->pumpEvents();
    if (m_promise->presentsPart)
        m_window->followSize();
}

void SdlDisplay::present()
{
    if (m_promise->presentsPart)
        m_window->presentPart(m_renderer->redrawnBounds());
    else
        m_window->present();
}

bool SdlDisplay::readShownPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size)
{
    // `size` is written even when the call returns false; `rgba` is left alone for an offscreen
    // display, since the read is then never tried.
    size = m_window->screenSize();
    return !m_offscreen && m_window->readShown(rgba, size);
}

} // namespace engine
