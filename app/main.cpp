// grove: the game's executable. Parses the command line, prepares the data folders and the log,
// picks the platform (the SDL window, an offscreen GL context for headless screenshots, or nothing),
// loads the first scene and runs the frame loop.
#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>

#include "app/Options.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/SdlAudioDevice.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/ui/Automation.h"
#include "engine/ui/Canvas.h"
#include "game/GameSetup.h"

using namespace engine;

namespace {

// The window and its renderer, or the null renderer alone when nothing needs pixels.
struct Display {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Renderer> renderer;

    glm::ivec2 size() const { return window ? window->screenSize() : glm::ivec2(540, 960); }
};

bool openDisplay(const Options& o, bool scriptTakesScreenshots, Display& display)
{
    // A script that takes screenshots gets real pixels too.
    bool wantPixels = !o.screenshot.empty() || scriptTakesScreenshots;
    if (o.headless && !wantPixels) {
        display.renderer = std::make_unique<NullRenderer>();
        return true;
    }
    std::string error;
    display.window = SdlWindow::open(WindowDesc{.title = GameSetup::kProductName, .offscreen = o.headless}, error);
    if (!display.window) {
        Log::error(o.headless ? "--screenshot needs an offscreen GL context, and none can be had: "
                              : "cannot open the game window (try --headless): ",
                   error);
        return false;
    }
    std::unique_ptr<GlRenderer> gl = GlRenderer::create(display.window->gles(), error);
    if (!gl) {
        Log::error("the GL context cannot run the renderer: ", error);
        return false;
    }
    // Smooth edges in the window where the GPU affords them; headless pictures stay as the checks know them.
    int samples = gl->setMultisample(o.headless ? o.multisample.value_or(0) : o.multisample);
    Log::info("multisampling: ", samples ? std::to_string(samples) + " samples a pixel" : std::string("off"));
    display.renderer = std::move(gl);
    // Headless keeps the headless services (a URL to open is logged, no browser starts) even on a GL context.
    if (!o.headless)
        Platform::install(display.window.get());
    return true;
}

bool writeScreenshot(Renderer& renderer, const std::filesystem::path& path)
{
    std::vector<std::uint8_t> pixels;
    glm::ivec2 size;
    if (!renderer.readPixels(pixels, size)) {
        Log::error("--screenshot: no frame was drawn to write to ", path.string());
        return false;
    }
    if (std::string err = writePng(path, size.x, size.y, pixels); !err.empty()) {
        Log::error("--screenshot: ", err);
        return false;
    }
    Log::info("screenshot written to ", path.string(), " (", size.x, "x", size.y, ")");
    return true;
}

// How often a window in the background looks for a signal between its events, in seconds.
constexpr double kBackgroundPoll = 0.25;

// When the first frames were done (drawn and shown, or found unchanged), for the log: start-up time
// is a figure we watch.
class StartupReport {
public:
    void frameDone()
    {
        if (m_count >= kFrames)
            return;
        m_at[m_count++] = std::chrono::steady_clock::now() - m_start;
        if (m_count < kFrames)
            return;
        std::ostringstream line;
        for (int i = 0; i < kFrames; ++i)
            line << (i ? ", " : "") << std::chrono::duration_cast<std::chrono::milliseconds>(m_at[i]).count();
        Log::info("start-up: frames 1-", kFrames, " done after ", line.str(), " ms");
    }

private:
    static constexpr int kFrames = 4;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration m_at[kFrames] {};
    int m_count = 0;
};

} // namespace

int main(int argc, char** argv)
{
    StartupReport startup;
    std::string error;
    bool answered = false;
    std::optional<Options> options = parseOptions(argc, argv, error, answered);
    if (!options) {
        std::fprintf(answered ? stdout : stderr, "%s\n", error.c_str());
        return answered ? 0 : 2;
    }
    const Options& o = *options;

    if (!Log::openFile(o.userData))
        Log::warning("cannot write the log file in ", o.userData.string(), "; logging to standard error only");
    for (const std::string& ignored : o.ignoredEnvironment)
        Log::warning(ignored);
    Log::info("saves are kept in ", o.userData.string(), " (from ", o.userDataSource, ")");
    if (o.seed)
        Random::InitState(*o.seed);
    if (o.wallClock)
        WallClock::startAt(*o.wallClock);

    Application::setDataPaths(o.appData, o.userData);
    Application::setVirtualTime(o.virtualTime);
    GameSetup::registerTypes();
    SceneManager::setSceneFolder(o.appData / "Scenes");
    // The game cannot run without its tables and its built-in UI: stop here, naming the file, rather
    // than later in a panel.
    for (std::string problem : {GameSetup::checkTables(), GameSetup::checkResources()}) {
        if (!problem.empty()) {
            std::fprintf(stderr, "grove cannot start: %s\n", problem.c_str());
            return 1;
        }
    }

    std::optional<AutomationRunner> script;
    if (!o.script.empty()) {
        Result<AutomationRunner> loaded = AutomationRunner::load(o.script);
        if (!loaded) {
            std::fprintf(stderr, "%s\n", loaded.error().c_str());
            return 2;
        }
        script.emplace(std::move(loaded.value()));
    }

    // Before the window opens, so SDL keeps these handlers rather than installing its own.
    QuitSignals::install();
    Display display;
    if (!openDisplay(o, script && script->takesScreenshots(), display))
        return 1;
    if (script)
        script->setScreenshotHandler([&display](const std::filesystem::path& file) {
            return writeScreenshot(*display.renderer, file) ? std::string() : "cannot write " + file.string();
        });
    SdlWindow* window = display.window.get();
    // Headless runs keep the null audio device: no sound card is touched.
    if (window && !o.headless)
        AudioSystem::get().setDeviceInBackground(std::make_unique<SdlAudioDevice>());
    RenderSystem renderSystem(*display.renderer, [&display] { return display.size(); });

    std::unique_ptr<Clock> clock;
    if (o.virtualTime)
        clock = std::make_unique<VirtualClock>();
    else if (window)
        clock = std::make_unique<RealClock>([window](double seconds) { window->waitForEvents(seconds); });
    else
        clock = std::make_unique<RealClock>();
    FramePacer pacer(*clock);

    World& world = World::get();
    if (!SceneManager::LoadScene(o.scene.empty() ? GameSetup::kFirstScene : o.scene))
        return 1;
    if (o.targetFps)
        Time::setTargetFrameRate(*o.targetFps);

    bool screenshotOk = true;
    for (long long frame = 1; !o.frames || frame <= *o.frames; ++frame) {
        double delta = pacer.waitNextFrame(Time::targetFrameRate());
        if (window) {
            window->pumpEvents();
            // In the background (minimised or hidden) the game gets no frames, as a phone suspends an
            // app: the focus countdown, whose steps are rendered frames, stops until the window shows
            // again. The pacer's clamp keeps game time from racing ahead afterwards.
            while (!window->visible() && !Application::quitRequested() && !QuitSignals::received()) {
                window->waitForEvents(kBackgroundPoll);
                window->pumpEvents();
            }
            renderSystem.setPaused(!window->visible());
            if (window->takeExposed())
                display.renderer->invalidate();
        } else {
            Input::beginFrame();
        }
        if (int signal = QuitSignals::received(); signal && !Application::quitRequested()) {
            Log::info("signal ", signal, " received: quitting");
            Application::Quit(128 + signal);
        }
        Canvas::setScreenSize(display.size());
        if (script)
            script->step();
        world.step(delta);
        bool last = Application::quitRequested() || (o.frames && frame >= *o.frames);
        // Read before presenting: the back buffer is undefined after a swap.
        if (last && !o.screenshot.empty())
            screenshotOk = writeScreenshot(*display.renderer, o.screenshot);
        if (window && renderSystem.drewLastFrame())
            window->present();
        startup.frameDone();
        if (last)
            break;
    }
    // Quitting ends the game in order: the shown panels are hidden, then every object is destroyed,
    // so each save made on hiding or on destruction runs, whether the window was closed, a signal
    // came, the script quit or the frames ran out.
    GameSetup::shutdown();
    World::reset();
    AudioSystem::get().shutdown();
    Platform::install(nullptr);
    if (!screenshotOk)
        return 1;
    return Application::exitCode();
}
