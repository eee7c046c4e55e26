/*
 * Ignores SIGXFSZ process-wide, leaving the failed write for its caller to handle.
 */
#include "engine/os/FileSizeLimit.h"

#include <csignal>

namespace engine::FileSizeLimit {

void treatAsFullDisk()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace engine::FileSizeLimit
