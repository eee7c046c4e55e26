/*
 * Drives the static Platform functions with a recording backend and checks which requests get
 * through to it: URLs, notices, fullscreen and the screen saver setting. The fixture installs its
 * backend before a test and removes it afterwards, so the plain TESTs do not install one. Where a
 * refusal or a headless run should leave a message, the log is captured as well.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/os/Platform.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// Keeps what Platform passes on so that a test can read it back. openBrowser reports success for
// any URL, so a false from OpenURL with this backend installed is Platform's own refusal.
class RecordingBackend : public PlatformBackend {
public:
    void setScreenSaverAllowed(bool allowed) override { saverAllowed = allowed; }
    bool openBrowser(const std::string& url) override
    {
        opened.push_back(url);
        return true;
    }
    void toggleFullscreen() override { fullscreen = !fullscreen; }
    bool focused() const override { return hasFocus; }
    void notify(const std::string& title, const std::string& body) override { told.push_back(title + ": " + body); }

    bool saverAllowed = true;
    std::vector<std::string> opened;
    bool fullscreen = false;
    bool hasFocus = true;
    std::vector<std::string> told;
};

class PlatformTest : public ::testing::Test {
protected:
    // Platform is handed the address of a member. The member is already built when this body runs,
    // and the destructor's body uninstalls it before it is destroyed.
    PlatformTest() { Platform::install(&m_backend); }
    ~PlatformTest() override { Platform::install(nullptr); }
    RecordingBackend m_backend;
};

TEST(PlatformUrl, OnlyHttpsUrlsWithAHostAreOpenable)
{
    struct Case {
        const char* url;
        bool openable;
    };
    // The scheme is matched in either case, and a port, path, query and fragment are accepted. A
    // user name before the host is refused, as are a leading space, a space in the host and a
    // trailing line break.
    const Case cases[] = {
        {"https://example.com/privacy.html", true},
        {"HTTPS://example.com", true},
        {"https://example.com:8443/a?b=c#d", true},
        {"http://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user@example.com", false},
        {"https://exa mple.com", false},
        {"https://example.com/\n", false},
        {" https://example.com", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Platform::isOpenableUrl(c.url), c.openable) << c.url;
}

TEST_F(PlatformTest, OnlyAPlayerWhoseWindowIsNotFocusedIsTold)
{
    Platform::notifyWhenAway("专注时光", "looking");
    EXPECT_TRUE(m_backend.told.empty()) << "the window has the focus: the player sees the game";
    m_backend.hasFocus = false;
    Platform::notifyWhenAway("专注时光", "away");
    EXPECT_EQ(m_backend.told, std::vector<std::string>{"专注时光: away"});
    Platform::toggleFullscreen();
    EXPECT_TRUE(m_backend.fullscreen);
}

TEST_F(PlatformTest, OpenUrlRefusesAnythingButHttpsWithALoggedError)
{
    testsupport::LogCapture log;
    EXPECT_FALSE(Platform::OpenURL("http://example.com/privacy"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "http://example.com/privacy"));
    EXPECT_TRUE(m_backend.opened.empty());
    EXPECT_TRUE(Platform::OpenURL("https://example.com/privacy"));
    EXPECT_EQ(m_backend.opened, std::vector<std::string>{"https://example.com/privacy"});
}

// A shipped page opens as a file:// URL the browser can parse whatever the folder is called; a name
// that is not a file is refused before any browser starts.
TEST_F(PlatformTest, OpenLocalPageOpensOnlyAnExistingFileAsAnEncodedFileUrl)
{
    // The space, the Chinese characters and the '#' all need escaping in a URL; a bare '#' would
    // cut the path short there. The process id keeps test runs side by side apart.
    auto dir = std::filesystem::temp_directory_path() / ("grove page 专注 #" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "privacy.html") << "<html></html>";
    testsupport::LogCapture log;
    EXPECT_FALSE(Platform::OpenLocalPage(dir / "missing.html"));
    EXPECT_FALSE(Platform::OpenLocalPage(dir));
    // One error for the missing file and one for the folder, which exists but is not a file.
    EXPECT_EQ(log.count(LogLevel::Error), 2);
    EXPECT_TRUE(m_backend.opened.empty());
    EXPECT_TRUE(Platform::OpenLocalPage(dir / "privacy.html"));
    ASSERT_EQ(m_backend.opened.size(), 1u);
    std::string url = m_backend.opened.front();
    EXPECT_EQ(url.rfind("file:///", 0), 0u) << url;
    // Each Chinese character is three bytes in UTF-8 and so becomes three escapes: 专 gives
    // %E4%B8%93. The space becomes %20 and '#' becomes %23.
    EXPECT_NE(url.find("/grove%20page%20%E4%B8%93%E6%B3%A8%20%23"), std::string::npos) << url;
    // The expected ending is 13 characters long.
    EXPECT_EQ(url.substr(url.size() - 13), "/privacy.html");
    std::filesystem::remove_all(dir);
}

TEST_F(PlatformTest, SleepTimeoutReachesTheBackendAndSurvivesReinstalling)
{
    Platform::setSleepTimeout(ScreenSleep::Never);
    EXPECT_FALSE(m_backend.saverAllowed);
    RecordingBackend next;
    Platform::install(&next);
    EXPECT_FALSE(next.saverAllowed) << "a new backend takes the current setting";
    // This also puts the setting back, which outlives a backend and would otherwise carry over
    // into later tests in the same process.
    Platform::setSleepTimeout(ScreenSleep::SystemDefault);
    EXPECT_TRUE(next.saverAllowed);
    // `next` is about to be destroyed, so the fixture's backend takes its place first.
    Platform::install(&m_backend);
}

TEST(PlatformHeadless, LogsTheUrlInsteadOfStartingABrowser)
{
    // The message is expected at Info level, so the level is set to let it through and goes to
    // Warning at the end.
    Log::setLevel(LogLevel::Info);
    testsupport::LogCapture log;
    EXPECT_TRUE(Platform::OpenURL("https://example.com/"));
    EXPECT_TRUE(log.contains(LogLevel::Info, "https://example.com/"));
    Log::setLevel(LogLevel::Warning);
}

} // namespace
