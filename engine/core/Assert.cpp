/*
 * Reports a failed check through Log, flushes stderr so the message is not lost, then aborts.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

void assertFailed(const char* condition, const char* why, const char* file, int line)
{
    Log::error(file, ":", line, ": check failed: ", condition, " (", why, ")");
    std::fflush(stderr);
    std::abort();
}

} // namespace engine
