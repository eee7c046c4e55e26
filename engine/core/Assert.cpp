/*
 * Reports a failed check through the log, then aborts the process, so control never returns to the
 * caller.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

void assertFailed(const char* condition, const char* why, std::source_location where)
{
    Log::error(where.file_name(), ":", where.line(), ": check failed: ", condition, " (", why, ")");
    std::fflush(stderr);
    std::abort();
}

} // namespace engine
