/*
 * Opens two shared libraries on the first show() and calls them through a table of function
 * pointers. The table is kept only when both libraries open, each symbol resolves and init
 * succeeds; until then m_lib stays null. Later calls reuse the table or, after a failed load,
 * return false at once. The destructor undoes a successful load.
 */
#include "engine/os/DesktopNotifier.h"

#include <dlfcn.h>

#include "engine/core/Log.h"

namespace engine {

// The few calls of libnotify's and GObject's public C interfaces the notifier makes.
struct DesktopNotifier::Library {
    void* notify = nullptr;
    void* gobject = nullptr;
    int (*init)(const char* appName) = nullptr;
    void (*uninit)() = nullptr;
    void* (*create)(const char* summary, const char* body, const char* icon) = nullptr;
    int (*showOne)(void* notification, void** error) = nullptr;
    void (*unref)(void* object) = nullptr;
    void (*freeError)(void* error) = nullptr;
};

namespace {

template <typename F> bool bind(void* lib, const char* name, F& fn)
{
    // F is deduced from the field passed in, so the symbol takes the signature declared in
    // Library; nothing checks it against the library itself.
    fn = reinterpret_cast<F>(dlsym(lib, name));
    return fn != nullptr;
}

} // namespace

DesktopNotifier::~DesktopNotifier()
{
    if (!m_lib)
        return;
    // The code of uninit lies in the notify library, so it must run before that library is closed.
    m_lib->uninit();
    dlclose(m_lib->notify);
    dlclose(m_lib->gobject);
    delete m_lib;
}

bool DesktopNotifier::load(const std::string& appName)
{
    // Set before the attempt, so a failed load is not repeated and its warning is logged once.
    m_tried = true;
    void* notify = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
    void* gobject = dlopen("libgobject-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    auto* lib = new Library{notify, gobject};
    // The chain stops at the first failure, so dlsym is not reached with a null handle.
    bool ok = notify && gobject && bind(notify, "notify_init", lib->init) &&
              bind(notify, "notify_uninit", lib->uninit) && bind(notify, "notify_notification_new", lib->create) &&
              bind(notify, "notify_notification_show", lib->showOne) && bind(gobject, "g_object_unref", lib->unref) &&
              bind(gobject, "g_error_free", lib->freeError);
    if (ok && lib->init(appName.c_str())) {
        m_lib = lib;
        return true;
    }
    Log::warning("notifications: libnotify (libnotify4) is ", ok ? "not usable" : "not installed",
                 "; the window asks for attention instead");
    if (notify)
        dlclose(notify);
    if (gobject)
        dlclose(gobject);
    delete lib;
    return false;
}

bool DesktopNotifier::show(const std::string& appName, const std::string& title, const std::string& body)
{
    if (!m_lib && (m_tried || !load(appName)))
        return false;
    // The icon by its name in the icon theme, as the menu entry names it.
    void* notification = m_lib->create(title.c_str(), body.c_str(), "grove");
    if (!notification)
        return false;
    // No notification service on the session bus comes back as an error.
    void* error = nullptr;
    const bool shown = m_lib->showOne(notification, &error) != 0;
    if (error)
        m_lib->freeError(error);
    // Gives up the reference from create, whether or not showing succeeded.
    m_lib->unref(notification);
    if (!shown)
        Log::warning("notifications: no notification service answered; the window asks for attention instead");
    return shown;
}

} // namespace engine
