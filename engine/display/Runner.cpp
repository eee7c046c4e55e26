#include "engine/display/Runner.h"

#include "engine/automation/AutomationRunner.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/display/Display.h"
#include "engine/os/QuitSignals.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// How often a display in the background looks for a signal between its events, in seconds.
constexpr double kBackgroundPoll = 0.25;

std::unique_ptr<Clock> makeClock(Display& display, bool virtualTime)
{
    if (virtualTime)
        return std::make_unique<VirtualClock>();
    return std::make_unique<RealClock>([&display](double seconds) { display.waitForEvents(seconds); });
}

} // namespace

bool writeScreenshot(Display& display, const std::filesystem::path& path, bool shown)
{
    std::vector<std::uint8_t> pixels;
    glm::ivec2 size;
    if (shown ? !display.readShownPixels(pixels, size) : !display.readPixels(pixels, size)) {
        Log::error(shown ? "screenshot-shown: this window cannot say what it shows, for "
                         : "--screenshot: no frame was drawn to write to ",
                   path.string());
        return false;
    }
    if (std::string err = writePng(path, size.x, size.y, pixels); !err.empty()) {
        Log::error("--screenshot: ", err);
        return false;
    }
    Log::info("screenshot written to ", path.string(), " (", size.x, "x", size.y, ")");
    return true;
}

Runner::Runner(Display& display, RunnerDesc desc)
    : m_display(display), m_desc(std::move(desc)), m_clock(makeClock(display, m_desc.virtualTime)), m_pacer(*m_clock),
      m_renderSystem(display.renderer(), [&display] { return display.size(); })
{
    if (m_desc.script)
        m_desc.script->setScreenshotHandler([&display](const std::filesystem::path& file, bool shown) {
            return writeScreenshot(display, file, shown) ? std::string() : "cannot write " + file.string();
        });
}

Runner::~Runner()
{
    if (m_desc.script)
        m_desc.script->setScreenshotHandler({});
}

double Runner::untilDue() const
{
    return m_desc.virtualTime ? 0.0 : m_pacer.untilNextFrame(Time::targetFrameRate());
}

bool Runner::frame()
{
    double delta = m_desc.virtualTime && m_desc.frameSeconds > 0.0 ? m_desc.frameSeconds
                                                                   : m_pacer.waitNextFrame(Time::targetFrameRate());
    m_display.pumpEvents();
    if (int signal = QuitSignals::received(); signal && !Application::quitRequested()) {
        Log::info("signal ", signal, " received: quitting");
        Application::Quit(128 + signal);
    }
    // In the background (minimised or hidden) the game gets no frames, as a phone suspends an app:
    // the focus countdown, whose steps are rendered frames, stops until the display shows again.
    // Each call only waits a while for events (signals are looked at between them).
    bool visible = m_display.visible();
    if (!visible && !Application::quitRequested()) {
        m_display.waitForEvents(kBackgroundPoll);
        return true;
    }
    m_renderSystem.setPaused(!visible);
    if (m_display.takeExposed())
        m_display.renderer().invalidate();
    ++m_frame;
    Canvas::setScreenSize(m_display.size());
    if (m_desc.script)
        m_desc.script->step();
    World::get().step(delta);
    bool last = Application::quitRequested() || (m_desc.frames && m_frame >= *m_desc.frames);
    if (m_desc.drawn)
        m_desc.drawn();
    // Read before presenting: the back buffer is undefined after a swap.
    if (last && !m_desc.screenshot.empty())
        m_screenshotOk = writeScreenshot(m_display, m_desc.screenshot);
    if (m_renderSystem.drewLastFrame())
        m_display.present();
    return !last;
}

} // namespace engine
