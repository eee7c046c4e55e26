#include "engine/os/QuitSignals.h"

#include <csignal>

namespace engine {
namespace {

volatile std::sig_atomic_t g_received = 0;

void onQuitSignal(int signal)
{
    g_received = signal;
}

} // namespace

void QuitSignals::install()
{
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // One-shot: the default action returns for a second signal.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int QuitSignals::received()
{
    return g_received;
}

} // namespace engine
