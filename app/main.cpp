// grove: the game's executable. Parses the command line, prepares the data folders and the log,
// loads the first scene and runs the frame loop.
#include <cstdio>
#include <memory>

#include "Options.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/GameSetup.h"

using namespace engine;

int main(int argc, char** argv)
{
    std::string error;
    bool help = false;
    std::optional<Options> options = parseOptions(argc, argv, error, help);
    if (!options) {
        std::fprintf(help ? stdout : stderr, "%s\n", error.c_str());
        return help ? 0 : 2;
    }
    const Options& o = *options;

    if (!Log::openFile(o.userData))
        Log::warning("cannot write the log file in ", o.userData.string(), "; logging to standard error only");
    if (!o.headless)
        Log::warning("no window yet: running headless");
    if (o.seed)
        Random::InitState(*o.seed);

    Application::setDataPaths(o.appData, o.userData);
    Application::setVirtualTime(o.virtualTime);
    GameSetup::registerTypes();
    SceneManager::setSceneFolder(o.appData / "Scenes");

    std::unique_ptr<Clock> clock;
    if (o.virtualTime)
        clock = std::make_unique<VirtualClock>();
    else
        clock = std::make_unique<RealClock>();
    FramePacer pacer(*clock);

    World& world = World::get();
    if (!SceneManager::LoadScene(o.scene.empty() ? GameSetup::kFirstScene : o.scene))
        return 1;

    for (long long frame = 0; !o.frames || frame < *o.frames; ++frame) {
        double delta = pacer.waitNextFrame(Time::targetFrameRate());
        world.step(delta);
        if (Application::quitRequested())
            break;
    }
    return Application::exitCode();
}
