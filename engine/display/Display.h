// The display a frame loop draws to and takes its events from: the game window, SDL's offscreen GL
// context (real pixels, nothing shown) or none at all (the null renderer). The program, the benchmarks
// and the picture tools open one through Display::open and drive each kind the same way.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Renderer.h"

namespace engine {

class PlatformBackend;

/// The portrait size a new window opens at and a display without a screen has, in pixels.
inline constexpr glm::ivec2 kPortraitSize{540, 960};

enum class DisplayKind {
    /// No pixels: the null renderer; input comes only from automation.
    Null,
    /// The GL renderer on SDL's offscreen context (EGL without a display server); nothing is shown.
    Offscreen,
    /// The game window.
    Window,
};

struct DisplayDesc {
    DisplayKind kind = DisplayKind::Null;
    /// The caption the window system shows (the game's name).
    std::string title{};
    /// The window's logical size, or the screen a display without one stands for.
    glm::ivec2 size = kPortraitSize;
    /// Samples per pixel and where the picture lives between frames (PictureStore.h); the defaults
    /// suit the display and the GPU.
    PictureOptions picture{};
    /// Asked of every frame by benchmarks and checks (outlives the display); the program leaves it out.
    const FrameMeasuring* measuring = nullptr;
    /// A GLES 3.0 context only, as on a phone, instead of desktop GL first.
    bool glesOnly = false;
    /// A PNG the window system shows as the window's icon (none when empty).
    std::string iconFile{};
};

class Display {
public:
    /// Opens the display `desc` asks for; nullptr, with `error` saying what could not be had, on failure.
    static std::unique_ptr<Display> open(const DisplayDesc& desc, std::string& error);

    virtual ~Display() = default;

    /// Draws the frames shown on this display.
    virtual Renderer& renderer() = 0;
    /// The platform services that go with it (screen saver, browser); nullptr for the headless ones.
    virtual PlatformBackend* services() = 0;
    /// Starts the frame's input and feeds it every waiting event; window events update the state below.
    /// A close request asks the application to quit.
    virtual void pumpEvents() = 0;
    /// Sleeps until an event arrives or `seconds` pass (the real clock's waiter).
    virtual void waitForEvents(double seconds) = 0;
    /// False while minimised or hidden: the frame draws nothing.
    virtual bool visible() const = 0;
    /// True once after the window system asked for the picture again (uncovered or mapped).
    virtual bool takeExposed() = 0;
    /// Shows the frame just drawn.
    virtual void present() = 0;
    /// The drawable size in pixels.
    virtual glm::ivec2 size() const = 0;

    /// The last frame's pixels (RGBA8, rows bottom-up); false when there are none.
    bool readPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) { return renderer().readPixels(rgba, size); }
    /// What the window shows now (RGBA8, rows bottom-up), for checks that what was presented is what
    /// was drawn; false where it cannot be read (no window, or one that cannot say).
    virtual bool readShownPixels(std::vector<std::uint8_t>& /*rgba*/, glm::ivec2& /*size*/) { return false; }
};

} // namespace engine
