/*
 * Keeps the process-wide settings in one struct that the static accessors write and read; Quit
 * only records a request there, for others to poll.
 */
#include "engine/core/Application.h"

namespace engine {
namespace {

struct AppState {
    std::filesystem::path appData;
    std::filesystem::path userData;
    bool virtualTime = false;
    bool quit = false;
    int exitCode = 0;
};

AppState& state()
{
    // Built on first use, so it is ready even for calls made while other statics are still being
    // constructed.
    static AppState s;
    return s;
}

} // namespace

void Application::setDataPaths(std::filesystem::path appData, std::filesystem::path userData)
{
    state().appData = std::move(appData);
    state().userData = std::move(userData);
}

const std::filesystem::path& Application::dataPath()
{
    return state().appData;
}
const std::filesystem::path& Application::persistentDataPath()
{
    return state().userData;
}

void Application::setVirtualTime(bool virtualTime)
{
    state().virtualTime = virtualTime;
}
bool Application::virtualTime()
{
    return state().virtualTime;
}

void Application::Quit(int exitCode)
{
    // Nothing here clears the flag again, and a later call replaces the exit code.
    state().quit = true;
    state().exitCode = exitCode;
}

bool Application::quitRequested()
{
    return state().quit;
}
int Application::exitCode()
{
    return state().exitCode;
}

} // namespace engine
