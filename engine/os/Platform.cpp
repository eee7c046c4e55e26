/*
 * Forwards the game's requests for platform services to one installed backend, kept with the sleep
 * setting in a single process-wide state. A headless backend serves until another is installed,
 * and again after nullptr. Web addresses are checked before a backend sees them, while local pages
 * are checked on disk and turned into file URLs.
 */
#include "engine/os/Platform.h"

#include <cctype>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Log.h"

namespace engine {
namespace {

// backend points into the same object, so a copied State would still refer to the original's
// headless member.
struct State {
    HeadlessPlatform headless;
    PlatformBackend* backend = &headless;
    ScreenSleep sleep = ScreenSleep::SystemDefault;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

bool HeadlessPlatform::openBrowser(const std::string& url)
{
    Log::info("headless: not opening a browser for ", url);
    return true;
}

void HeadlessPlatform::notify(const std::string& title, const std::string& body)
{
    Log::info("headless: not showing the notification ", title, ": ", body);
}

void Platform::toggleFullscreen()
{
    state().backend->toggleFullscreen();
}

void Platform::notifyWhenAway(const std::string& title, const std::string& body)
{
    PlatformBackend* backend = state().backend;
    // The headless backend reports focus at all times, so nothing is logged through this path
    // without a window.
    if (!backend->focused())
        backend->notify(title, body);
}

void Platform::install(PlatformBackend* backend)
{
    State& s = state();
    s.backend = backend ? backend : &s.headless;
    // A sleep setting chosen before this backend arrived is applied to it here; setSleepTimeout()
    // reaches just the backend installed at the time.
    s.backend->setScreenSaverAllowed(s.sleep == ScreenSleep::SystemDefault);
}

void Platform::setSleepTimeout(ScreenSleep sleep)
{
    State& s = state();
    s.sleep = sleep;
    s.backend->setScreenSaverAllowed(sleep == ScreenSleep::SystemDefault);
}

ScreenSleep Platform::sleepTimeout()
{
    return state().sleep;
}

bool Platform::isOpenableUrl(std::string_view url)
{
    constexpr std::string_view kScheme = "https://";
    // A bare scheme stops here, so the loop below can index url[i] without running past the end.
    if (url.size() <= kScheme.size())
        return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i])
            return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return false;
    // The host runs to the first '/', '?' or '#', and must not be empty or carry credentials.
    std::string_view rest = url.substr(kScheme.size());
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    // After the scheme, "a/@b" passes, "a@b/" is refused, and ":80/" has a port but no host.
    return !host.empty() && host.find('@') == std::string_view::npos && host.front() != ':';
}

bool Platform::OpenURL(std::string_view url)
{
    if (!isOpenableUrl(url)) {
        Log::error("OpenURL: refused \"", url, "\": only https URLs with a host are opened");
        return false;
    }
    return state().backend->openBrowser(std::string(url));
}

std::string Platform::fileUrl(const std::filesystem::path& absolute)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : absolute.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            url += char(c);
        } else {
            // A space, 0x20, becomes "%20". The unsigned loop variable keeps both indexes within 0
            // to 15 for bytes above 0x7f.
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

bool Platform::OpenLocalPage(const std::filesystem::path& file)
{
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    if (ec || !std::filesystem::is_regular_file(absolute, ec)) {
        Log::error("OpenLocalPage: refused \"", file.string(), "\": no such page is shipped");
        return false;
    }
    // Goes straight to the backend, since OpenURL() would refuse a file URL.
    return state().backend->openBrowser(fileUrl(absolute));
}

bool Platform::handOver(const std::filesystem::path& file)
{
    return state().backend->handOver(file);
}

void Platform::collectMemory()
{
    // Only glibc keeps freed pages it can be asked to give back; other C libraries return them themselves.
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace engine
