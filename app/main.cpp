// grove: the game's executable. Parses the command line, prepares the data folders and the log,
// chooses a display (the SDL window, an offscreen GL context for headless screenshots, or none),
// loads the first scene and runs the frames, the same frames whichever display it is.
#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>

#include "app/Options.h"
#include "engine/audio/AudioSystem.h"
#include "engine/automation/AutomationRunner.h"
#include "engine/core/Application.h"
#include "engine/core/JobQueue.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/display/Display.h"
#include "engine/display/FrameSystems.h"
#include "engine/display/Runner.h"
#include "engine/drivers/sdl/SdlAudioDevice.h"
#include "engine/drivers/sdl/SdlNotice.h"
#include "engine/os/FileSizeLimit.h"
#include "engine/os/FolderLock.h"
#include "engine/os/Platform.h"
#include "engine/os/QuitSignals.h"
#include "engine/platform/MainLoop.h"
#include "game/GameSetup.h"

using namespace engine;

namespace {

// Headless runs draw nothing unless pixels are asked for (a script that takes screenshots too); then
// they draw on an offscreen GL context.
DisplayKind chooseDisplay(const Options& o, bool scriptTakesScreenshots)
{
    if (!o.headless)
        return DisplayKind::Window;
    bool wantPixels = !o.screenshot.empty() || scriptTakesScreenshots;
    return wantPixels ? DisplayKind::Offscreen : DisplayKind::Null;
}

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
    std::chrono::steady_clock::duration m_at[kFrames]{};
    int m_count = 0;
};

// What the program holds from start-up to its end. On the desktop the loop in main runs its frames;
// in the browser the page's animation frames do, long after main has returned, so it lives on the heap.
struct Session {
    Options options;
    std::unique_ptr<FolderLock> folderLock;
    StartupReport startup;
    std::optional<AutomationRunner> script;
    std::unique_ptr<Display> display;
    std::unique_ptr<Runner> runner;
};

// Quitting ends the game in order: the shown panels are hidden, then every object is destroyed, so
// each save made on hiding or on destruction runs, whether the window was closed, a signal came, the
// script quit or the frames ran out.
LoopEnd finish(Session& s)
{
    GameSetup::shutdown();
    World::reset();
    AudioSystem::get().shutdown();
    // Before static objects go: a job still running may use them.
    JobQueue::shared().shutdown();
    Platform::install(nullptr);
    LoopEnd end{.exitCode = s.runner->screenshotOk() ? Application::exitCode() : 1};
    if (s.script)
        end.failure = s.script->failure();
    s.runner.reset();
    s.display.reset();
    return end;
}

} // namespace

int main(int argc, char** argv)
{
    auto session = std::make_shared<Session>();
    std::string error;
    bool answered = false;
    std::optional<Options> options = parseOptions(argc, argv, error, answered);
    if (!options) {
        std::fprintf(answered ? stdout : stderr, "%s\n", error.c_str());
        return answered ? 0 : 2;
    }
    const Options& o = session->options = *options;
    FileSizeLimit::treatAsFullDisk();

    // A second copy on the same saves would overwrite the first's: it stops before touching any file.
    // The lock is held for as long as the program runs.
    FolderLock& folderLock = *(session->folderLock = std::make_unique<FolderLock>(o.userData));
    if (folderLock.status() == FolderLock::Status::Busy) {
        std::fprintf(stderr, "grove cannot start: %s\n", folderLock.error().c_str());
        if (!o.headless)
            SdlNotice::show(GameSetup::kProductName, GameSetup::kAlreadyRunning, o.appData / "Fonts");
        return 1;
    }
    if (!Log::openFile(o.userData))
        Log::warning("cannot write the log file in ", o.userData.string(), "; logging to standard error only");
    if (folderLock.status() == FolderLock::Status::Failed)
        Log::warning(folderLock.error(), "; a second copy of the game could not tell this one runs");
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

    std::optional<AutomationRunner>& script = session->script;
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
    session->display = Display::open(DisplayDesc{.kind = chooseDisplay(o, script && script->takesScreenshots()),
                                                 .title = GameSetup::kProductName,
                                                 .size = {o.windowWidth, o.windowHeight},
                                                 .picture = {.multisample = o.multisample},
                                                 .iconFile = (o.appData / "Resources/UI/WindowIcon.png").string()},
                                     error);
    if (!session->display) {
        Log::error(error);
        return 1;
    }
    Display& display = *session->display;
    Platform::install(display.services());
    // Headless runs keep the null audio device: no sound card is touched.
    if (!o.headless)
        AudioSystem::get().setDeviceInBackground(std::make_unique<SdlAudioDevice>());
    FrameSystems::start();
    session->runner = std::make_unique<Runner>(display, RunnerDesc{.frames = o.frames,
                                                                   .screenshot = o.screenshot,
                                                                   .script = script ? &*script : nullptr,
                                                                   .virtualTime = o.virtualTime});

    if (!SceneManager::LoadScene(o.scene.empty() ? GameSetup::kFirstScene : o.scene))
        return 1;
    if (o.targetFps)
        Time::setTargetFrameRate(*o.targetFps);

    return runMainLoop(
        *session->runner, [session] { session->startup.frameDone(); }, [session] { return finish(*session); });
}
