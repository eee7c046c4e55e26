/*
 * Keeps the process's data folders, virtual-time switch and quit request in one function-local
 * AppState that the static methods of Application read and write. Quit only records the request
 * and its code; nothing here clears it, and a later call replaces the code.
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

AppState& appState()
{
    // Built on the first call, so code running during static initialisation can already use it.
    static AppState s;
    return s;
}

} // namespace

void Application::setDataPaths(std::filesystem::path appData, std::filesystem::path userData)
{
    appState().appData = std::move(appData);
    appState().userData = std::move(userData);
}

const std::filesystem::path& Application::dataPath()
{
    return appState().appData;
}
const std::filesystem::path& Application::persistentDataPath()
{
    return appState().userData;
}

void Application::setVirtualTime(bool virtualTime)
{
    appState().virtualTime = virtualTime;
}
bool Application::virtualTime()
{
    return appState().virtualTime;
}

void Application::Quit(int exitCode)
{
    appState().quit = true;
    appState().exitCode = exitCode;
}

bool Application::quitRequested()
{
    return appState().quit;
}
int Application::exitCode()
{
    return appState().exitCode;
}

} // namespace engine
