// Desktop notifications through the freedesktop notification service, by Debian's libnotify. The
// library is loaded when first needed, so the game runs the same where it is not installed; there
// show() says false and the caller asks for attention another way.
#pragma once

#include <string>

namespace engine {

class DesktopNotifier {
public:
    DesktopNotifier() = default;
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    /// Shows `title` / `body` as a notification of the application `appName`; false (logged once)
    /// where there is no library or no notification service.
    bool show(const std::string& appName, const std::string& title, const std::string& body);

private:
    bool load(const std::string& appName);

    struct Library;
    Library* m_lib = nullptr;
    bool m_tried = false;
};

} // namespace engine
