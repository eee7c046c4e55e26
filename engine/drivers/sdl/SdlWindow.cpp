#include "engine/drivers/sdl/detail/SdlWindow.h"

#include <cmath>

#include <SDL2/SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <stb_image.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/drivers/sdl/detail/SdlInput.h"
#include "engine/drivers/sdl/detail/SdlX11Title.h"
#include "engine/input/Input.h"
#include "engine/os/RasterThreads.h"

namespace engine {
namespace {

#ifdef __EMSCRIPTEN__
// In the browser nothing may block: its events arrive between the page's frames. Its WebGL 2 is GLES
// 3.0 alone (SDL there accepts a desktop 3.3 request, and the desktop shaders would follow), and its
// canvas keeps alpha: a multisampled RGBA8 picture cannot be blitted into a canvas without.
constexpr bool kBrowser = true;

// The browser names every GPU "WebKit WebGL"; its debug extension tells the one underneath (a
// software rasteriser shows there).
std::string unmaskedDeviceName()
{
    char name[256] = "";
    EM_ASM(
        {
            var info = GLctx.getExtension('WEBGL_debug_renderer_info');
            if (info)
                stringToUTF8(String(GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL)), $0, $1);
        },
        name, int(sizeof name));
    return name;
}

// The screen stays on through the page's wake lock, taken again each time the page shows (the browser
// lets it go when the page is hidden); SDL's screen saver calls do nothing there.
extern "C" void grove_hold_wake_lock(int hold);
void holdScreenOn(bool hold)
{
    grove_hold_wake_lock(hold ? 1 : 0);
}

// A file written for the user leaves the page's own storage as a download.
extern "C" void grove_download(const char* path);
bool download(const std::filesystem::path& file)
{
    grove_download(file.c_str());
    return true;
}
#else
constexpr bool kBrowser = false;

std::string unmaskedDeviceName()
{
    return {};
}

void holdScreenOn(bool) {}

bool download(const std::filesystem::path&)
{
    return false;
}
#endif

// The pages shipped in the application data are pages of the site in the browser, at the same place
// below its root as below the data folder.
std::string siteAddress(const std::string& url)
{
    std::string data = Platform::fileUrl(Application::dataPath()) + "/";
    return kBrowser && url.starts_with(data) ? url.substr(data.size()) : url;
}

void requestContext(bool gles)
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    if (kBrowser)
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
}

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowDesc& desc, std::string& error)
{
    if (desc.offscreen)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    limitSoftwareRasterThreads({desc.width, desc.height});
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video") + (desc.offscreen ? " (offscreen driver)" : "") + ": " +
                SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (desc.offscreen)
        flags |= SDL_WINDOW_HIDDEN;
    // Desktop GL 3.3 first; GLES 3.0 where that is all there is (the same shaders run on both).
    for (bool gles : {false, true}) {
        if ((desc.glesOnly || kBrowser) && !gles)
            continue;
        requestContext(gles);
        w->m_window = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, desc.width,
                                       desc.height, flags);
        if (!w->m_window) {
            error = std::string("cannot open the window: ") + SDL_GetError();
            continue;
        }
        w->m_context = SDL_GL_CreateContext(w->m_window);
        if (w->m_context) {
            w->m_gles = gles;
            break;
        }
        error = std::string("cannot create a GL ") + (gles ? "ES 3.0" : "3.3 core") + " context: " + SDL_GetError();
        SDL_DestroyWindow(w->m_window);
        w->m_window = nullptr;
    }
    if (!w->m_context)
        return nullptr;
    error.clear();
    SDL_GL_MakeCurrent(w->m_window, w->m_context);
    // The frame loop paces itself by waiting on events; a blocking swap would fight it.
    SDL_GL_SetSwapInterval(0);
    if (!desc.offscreen)
        w->m_partialPresent = GlxPartialPresent::forCurrentContext();
    w->m_backBufferSize = w->screenSize();
    w->m_visible = true;
    w->m_title = desc.title;
    if (!desc.offscreen) {
        w->setIcon(desc.iconFile);
        setLegacyX11Title(w->m_window, desc.title);
    }
    return w;
}

std::string SdlWindow::deviceName() const
{
    return unmaskedDeviceName();
}

SdlWindow::~SdlWindow()
{
    if (m_context)
        SDL_GL_DeleteContext(m_context);
    if (m_window)
        SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::waitForEvents(double seconds)
{
    if (kBrowser)
        return;
    int ms = int(std::ceil(seconds * 1000.0));
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, ms > 0 ? ms : 1))
        m_waiting.push_back(event);
}

void SdlWindow::pumpEvents()
{
    Input::beginFrame();
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(m_window, &ww, &wh);
    SDL_GL_GetDrawableSize(m_window, &pw, &ph);
    PointerSpace space{ww, wh, pw, ph};
    auto handle = [&](const SDL_Event& event) {
        if (event.type == SDL_QUIT)
            Application::Quit(0);
        else if (event.type == SDL_WINDOWEVENT)
            handleWindowEvent(event);
        feedSdlInputEvent(event, space);
    };
    for (const SDL_Event& event : m_waiting)
        handle(event);
    m_waiting.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handle(event);
}

void SdlWindow::followSize()
{
    // The last picture swapped in is the one shown already; frames that swap follow the size by themselves.
    glm::ivec2 size = screenSize();
    if (size != m_backBufferSize || std::exchange(m_partLost, false)) {
        SDL_GL_SwapWindow(m_window);
        m_exposed = true;
    }
    m_backBufferSize = size;
}

void SdlWindow::handleWindowEvent(const SDL_Event& event)
{
    switch (event.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        m_visible = false;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
        m_visible = true;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        m_exposed = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        m_focused = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        m_focused = false;
        break;
    case SDL_WINDOWEVENT_CLOSE:
        Application::Quit(0);
        break;
    default:
        break;
    }
}

void SdlWindow::present()
{
    SDL_GL_SwapWindow(m_window);
}

void SdlWindow::presentPart(const glm::ivec4& pixels)
{
    if (!m_partialPresent) {
        present();
        return;
    }
    if (!m_partialPresent->show(pixels))
        m_partLost = true;
}

void SdlWindow::setScreenSaverAllowed(bool allowed)
{
    holdScreenOn(!allowed);
    if (allowed)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

bool SdlWindow::openBrowser(const std::string& address)
{
    std::string url = siteAddress(address);
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::error("OpenURL: cannot open ", url, ": ", SDL_GetError());
        return false;
    }
    return true;
}

void SdlWindow::setIcon(const std::string& file)
{
    if (file.empty())
        return;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        Log::warning("window icon: cannot read ", file, ": ", stbi_failure_reason());
        return;
    }
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon) {
        SDL_SetWindowIcon(m_window, icon);
        SDL_FreeSurface(icon);
    }
    stbi_image_free(pixels);
}

void SdlWindow::toggleFullscreen()
{
    const bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::warning("full screen: ", SDL_GetError());
    else
        Log::info("window: ", full ? "back to its own size" : "full screen");
}

void SdlWindow::notify(const std::string& title, const std::string& body)
{
    if (m_notifier.show(m_title, title, body))
        return;
    if (SDL_FlashWindow(m_window, SDL_FLASH_UNTIL_FOCUSED) != 0)
        Log::warning("the window cannot ask for attention: ", SDL_GetError());
}

bool SdlWindow::handOver(const std::filesystem::path& file)
{
    return download(file);
}

glm::ivec2 SdlWindow::screenSize() const
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return {w, h};
}

} // namespace engine
