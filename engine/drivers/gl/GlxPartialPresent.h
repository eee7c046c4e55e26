// Shows part of the window's back buffer without swapping, where GLX offers it (GLX_MESA_copy_sub_buffer:
// Mesa's software rasterisers and most Linux drivers). The back buffer keeps its picture, so a frame
// draws, and sends to the screen, only what changed.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class GlxPartialPresent {
public:
    /// For the window the current context draws to, when that is a GLX context offering the copy;
    /// nullopt otherwise (EGL, another window system, or no such extension).
    static std::optional<GlxPartialPresent> forCurrentContext();

    /// Sends `pixels` (x, y, width, height; origin bottom-left) of the back buffer to the window; false
    /// when the copy failed because the window had just changed size: the window did not get the frame.
    bool show(const glm::ivec4& pixels) const;
    /// What the window shows now, `size` pixels from its bottom-left corner (RGBA8, rows bottom-up, as
    /// the renderer reads its picture): for checks that what was shown is what was drawn.
    bool readShown(std::vector<std::uint8_t>& rgba, glm::ivec2 size) const;

private:
    // GLX's own types stay in the source: the X display, the window, glXCopySubBufferMESA; and the
    // request code of shared-memory images (-1: none), whose failures a copy may meet.
    GlxPartialPresent(void* display, unsigned long drawable, void (*copy)(), int shmRequest)
        : m_display(display), m_drawable(drawable), m_copy(copy), m_shmRequest(shmRequest)
    {
    }

    void* m_display;
    unsigned long m_drawable;
    void (*m_copy)();
    int m_shmRequest;
};

} // namespace engine
