// SIGTERM and SIGINT as a request to quit: the frame loop ends after the current frame and the world
// is torn down in order (every save-on-hide and save-on-destroy runs), instead of the process dying
// mid-frame. A second signal while shutting down takes the default action, so a stuck exit can still
// be interrupted.
#pragma once

namespace engine {

class QuitSignals {
public:
    /// Installs the handlers (before the window opens, so SDL keeps them).
    static void install();
    /// The number of the first signal received since install, or 0.
    static int received();
};

} // namespace engine
