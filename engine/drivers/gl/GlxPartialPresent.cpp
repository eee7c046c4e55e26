#include "engine/drivers/gl/GlxPartialPresent.h"

#include <cstring>

#ifdef GROVE_HAS_GLX
#include <GL/glx.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#endif

namespace engine {

#ifdef GROVE_HAS_GLX

namespace {

using CopySubBuffer = void (*)(Display*, GLXDrawable, int x, int y, int width, int height);

// A copy can reach past the back buffer when the window changes size between the frame's start and
// the driver's look at it (a live drag): the driver's image request then fails, which by default ends
// the program; a read of the shown picture fails so when the window is partly off the screen. While
// one of these calls runs (and its requests are answered), such failures are noted instead; every
// other X error goes to the handler there was.
class ScopedImageErrors {
public:
    ScopedImageErrors(Display* display, int shmRequest) : m_display(display)
    {
        s_shmRequest = shmRequest;
        s_failed = false;
        s_other = XSetErrorHandler(note);
    }
    ~ScopedImageErrors()
    {
        if (!m_synced)
            XSync(m_display, False);
        XSetErrorHandler(s_other);
    }
    ScopedImageErrors(const ScopedImageErrors&) = delete;
    ScopedImageErrors& operator=(const ScopedImageErrors&) = delete;

    /// True when an image request failed so far (the call's requests all answered first).
    bool failed()
    {
        XSync(m_display, False);
        m_synced = true;
        return s_failed;
    }

private:
    static int note(Display* display, XErrorEvent* error)
    {
        if (error->request_code == X_PutImage || error->request_code == X_GetImage ||
            error->request_code == s_shmRequest) {
            s_failed = true;
            return 0;
        }
        return s_other ? s_other(display, error) : 0;
    }

    Display* m_display;
    bool m_synced = false;
    // X calls the handler with no context of its own; only the main thread draws and presents.
    static inline int (*s_other)(Display*, XErrorEvent*) = nullptr;
    static inline int s_shmRequest = -1;
    static inline bool s_failed = false;
};

bool hasExtension(const char* list, const char* name)
{
    std::size_t length = std::strlen(name);
    for (const char* at = list ? std::strstr(list, name) : nullptr; at; at = std::strstr(at + 1, name))
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}

// The 0..255 value of the channel `mask` selects in an X pixel.
std::uint8_t channel(unsigned long pixel, unsigned long mask)
{
    if (!mask)
        return 255;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    unsigned long top = mask >> shift;
    return std::uint8_t(((pixel & mask) >> shift) * 255 / top);
}

} // namespace

std::optional<GlxPartialPresent> GlxPartialPresent::forCurrentContext()
{
    // No current GLX context: the window draws through EGL (or there is no window at all).
    Display* display = glXGetCurrentDisplay();
    GLXDrawable drawable = glXGetCurrentDrawable();
    if (!glXGetCurrentContext() || !display || !drawable)
        return std::nullopt;
    if (!hasExtension(glXQueryExtensionsString(display, DefaultScreen(display)), "GLX_MESA_copy_sub_buffer"))
        return std::nullopt;
    void (*copy)() = glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA"));
    if (!copy)
        return std::nullopt;
    int shm = 0, event = 0, error = 0;
    return GlxPartialPresent(display, drawable, copy,
                             XQueryExtension(display, "MIT-SHM", &shm, &event, &error) ? shm : -1);
}

bool GlxPartialPresent::show(const glm::ivec4& pixels) const
{
    if (pixels.z <= 0 || pixels.w <= 0)
        return true;
    Display* display = static_cast<Display*>(m_display);
    ScopedImageErrors errors(display, m_shmRequest);
    reinterpret_cast<CopySubBuffer>(m_copy)(display, m_drawable, pixels.x, pixels.y, pixels.z, pixels.w);
    return !errors.failed();
}

bool GlxPartialPresent::readShown(std::vector<std::uint8_t>& rgba, glm::ivec2 size) const
{
    Display* display = static_cast<Display*>(m_display);
    ScopedImageErrors errors(display, m_shmRequest);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, m_drawable, &attributes) || attributes.width < size.x ||
        attributes.height < size.y || size.x <= 0 || size.y <= 0)
        return false;
    // X counts rows from the top; the window's bottom rows are the picture's first.
    XImage* image = XGetImage(display, m_drawable, 0, attributes.height - size.y, unsigned(size.x), unsigned(size.y),
                              AllPlanes, ZPixmap);
    if (!image)
        return false;
    rgba.resize(std::size_t(size.x) * size.y * 4);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            unsigned long pixel = XGetPixel(image, x, size.y - 1 - y);
            std::uint8_t* out = &rgba[(std::size_t(y) * size.x + x) * 4];
            out[0] = channel(pixel, image->red_mask);
            out[1] = channel(pixel, image->green_mask);
            out[2] = channel(pixel, image->blue_mask);
            out[3] = 255;
        }
    XDestroyImage(image);
    return true;
}

#else

bool GlxPartialPresent::readShown(std::vector<std::uint8_t>&, glm::ivec2) const
{
    return false;
}

std::optional<GlxPartialPresent> GlxPartialPresent::forCurrentContext()
{
    return std::nullopt;
}

bool GlxPartialPresent::show(const glm::ivec4&) const
{
    return true;
}

#endif

} // namespace engine
