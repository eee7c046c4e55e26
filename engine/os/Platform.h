// Platform services the game asks for: the screen sleep timeout, opening a URL in the system browser,
// full screen, telling a player who looks elsewhere that something happened, and a forced memory
// collection. A backend (the SDL window, or the headless one installed by default)
// does the platform-specific part. The screen size is the display's (see Display.h), handed to the
// interface as Canvas::setScreenSize.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

enum class ScreenSleep {
    /// The screen stays on while the game runs (a focus session must stay visible).
    Never,
    /// The system's own screen-saver timeout applies.
    SystemDefault,
};

/// What a platform provides for the services below.
class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;
    virtual void setScreenSaverAllowed(bool allowed) = 0;
    /// Hands a checked https URL to the system browser; false (logged) when that fails.
    virtual bool openBrowser(const std::string& url) = 0;
    /// Switches the window between full screen and its own size.
    virtual void toggleFullscreen() = 0;
    /// True while the window has the keyboard focus.
    virtual bool focused() const = 0;
    /// Tells the player: a desktop notification `title` / `body`, else the window asks for attention.
    virtual void notify(const std::string& title, const std::string& body) = 0;
    /// Gives the user a file just written for them, where the platform keeps the program's files
    /// apart from theirs (a browser downloads it): true then; false where it already is where they look.
    virtual bool handOver(const std::filesystem::path& /*file*/) { return false; }
};

/// No screen, no browser: URLs and notifications are logged.
class HeadlessPlatform : public PlatformBackend {
public:
    void setScreenSaverAllowed(bool) override {}
    bool openBrowser(const std::string& url) override;
    void toggleFullscreen() override {}
    bool focused() const override { return true; }
    void notify(const std::string& title, const std::string& body) override;
};

class Platform {
public:
    /// Makes `backend` the one the services use (nullptr: back to headless). It must outlive its use.
    static void install(PlatformBackend* backend);

    static void setSleepTimeout(ScreenSleep sleep);
    static ScreenSleep sleepTimeout();

    /// Opens an https URL in the system browser. Anything else is refused with a logged error.
    static bool OpenURL(std::string_view url);
    /// True for an absolute https URL with a host and no spaces or control characters.
    static bool isOpenableUrl(std::string_view url);
    /// Opens a page shipped with the application (an existing regular file) in the system browser,
    /// as a file:// URL; a missing file is refused with a logged error.
    static bool OpenLocalPage(const std::filesystem::path& file);
    /// Gives the user `file`, just written for them: true when it left as a download, false when it
    /// stays where it was written (see PlatformBackend::handOver).
    static bool handOver(const std::filesystem::path& file);
    /// The file:// URL of an absolute path, every byte but unreserved ones and '/' percent-encoded.
    static std::string fileUrl(const std::filesystem::path& absolute);

    /// Switches the window between full screen and its own size (nothing without a window).
    static void toggleFullscreen();
    /// Tells a player whose window is not focused (a notification, else the window asks for attention);
    /// nothing while the window has the focus.
    static void notifyWhenAway(const std::string& title, const std::string& body);

    /// Returns freed heap memory to the system (glibc's malloc_trim). There is no garbage collector:
    /// objects are freed when destroyed, so this only gives back pages the allocator keeps cached.
    static void collectMemory();
};

} // namespace engine
