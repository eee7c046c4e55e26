// The SDL platform: the game window with its GL context, the event pump that feeds input and window
// state, and the platform services (screen saver, browser, screen size) through SDL.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <SDL2/SDL_events.h>

#include "engine/display/Display.h"
#include "engine/drivers/gl/GlxPartialPresent.h"
#include "engine/os/DesktopNotifier.h"
#include "engine/os/Platform.h"

struct SDL_Window;

namespace engine {

struct WindowDesc {
    /// The caption the window system shows (the game's name).
    std::string title{};
    /// Logical size (window coordinates); a high-DPI screen gives more drawable pixels.
    int width = kPortraitSize.x;
    int height = kPortraitSize.y;
    /// No visible window: SDL's offscreen driver (EGL without a display server).
    bool offscreen = false;
    /// A GLES 3.0 context only, never desktop GL (the phone's API, for tests of that path).
    bool glesOnly = false;
    /// A PNG the window system shows as the window's icon; none when empty or unreadable.
    std::string iconFile{};
};

class SdlWindow : public PlatformBackend {
public:
    /// Opens the window and a GL context (3.3 core, else GLES 3.0; GLES 3.0 alone with `glesOnly`).
    /// nullptr, with `error` set, when either cannot be had.
    static std::unique_ptr<SdlWindow> open(const WindowDesc& desc, std::string& error);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// True when the context is GLES rather than desktop GL (shaders pick their header by it).
    bool gles() const { return m_gles; }
    /// The GPU's name where the context hides it behind its own (a browser's WebGL); else "".
    std::string deviceName() const;

    /// Sleeps until an event arrives or `seconds` pass (the real clock's waiter). The event is kept
    /// for the next pump, so input seen while waiting belongs to the coming frame.
    void waitForEvents(double seconds);
    /// Starts the frame's input, then feeds it every waiting event and applies window events.
    /// A close request asks the application to quit.
    void pumpEvents();
    /// False while minimised or hidden: the frame draws nothing.
    bool visible() const { return m_visible; }
    /// True once after the window lost its picture: uncovered or mapped, or its back buffer renewed at a new size.
    bool takeExposed() { return std::exchange(m_exposed, false); }
    bool focused() const override { return m_focused; }
    /// Shows the drawn frame; the back buffer's picture is undefined afterwards.
    void present();
    /// True when the window can show part of its back buffer, which keeps its picture (presentPart).
    bool presentsParts() const { return m_partialPresent.has_value(); }
    /// Shows `pixels` (x, y, width, height; origin bottom-left) of the back buffer, leaving it as it
    /// is, where the window can (else the whole frame, as present does).
    void presentPart(const glm::ivec4& pixels);
    /// For frames shown a part at a time, after the events: the driver sizes the back buffer anew only
    /// at a swap, so at a new size (or after a part the window did not get) the last picture is
    /// swapped in once and the window counts as exposed (the next frame is drawn whole).
    void followSize();
    /// What the window shows, `size` pixels from its bottom-left corner (RGBA8, rows bottom-up); false
    /// where the window system cannot say (only windows that show parts can).
    bool readShown(std::vector<std::uint8_t>& rgba, glm::ivec2 size) const
    {
        return m_partialPresent && m_partialPresent->readShown(rgba, size);
    }

    void setScreenSaverAllowed(bool allowed) override;
    bool openBrowser(const std::string& url) override;
    bool handOver(const std::filesystem::path& file) override;
    void toggleFullscreen() override;
    /// A desktop notification, else the window flashes until it is focused.
    void notify(const std::string& title, const std::string& body) override;
    /// The drawable size in pixels.
    glm::ivec2 screenSize() const;

private:
    SdlWindow() = default;
    void handleWindowEvent(const SDL_Event& event);
    void setIcon(const std::string& file);

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_gles = false;
    bool m_visible = true;
    bool m_exposed = false;
    bool m_focused = true;
    std::vector<SDL_Event> m_waiting;
    std::optional<GlxPartialPresent> m_partialPresent;
    glm::ivec2 m_backBufferSize{0};
    bool m_partLost = false; // the window did not get the last part shown
    std::string m_title;
    DesktopNotifier m_notifier;
};

} // namespace engine
