// Checks for programmer errors that stay on in every build, including the optimised ones CI and the
// sanitizer runs use: a broken promise stops the program at once, naming the check and where it is,
// instead of reading past a table or through a wrong cast.
#pragma once

namespace engine {

/// Writes "file:line: check failed: <condition> (<why>)" to standard error and the log, then aborts.
[[noreturn]] void assertFailed(const char* condition, const char* why, const char* file, int line);

} // namespace engine

/// Stops the program when `condition` is false; `why` says what the caller got wrong.
#define GROVE_ASSERT(condition, why)                                                                                   \
    do {                                                                                                               \
        if (!(condition)) [[unlikely]]                                                                                 \
            ::engine::assertFailed(#condition, why, __FILE__, __LINE__);                                               \
    } while (false)

/// For a failure the program recovers from (a missing asset, a bad file), not a programmer error: when
/// `condition` is false, logs "file:line: " and the message pieces as an error (engine/core/Log.h, which
/// the caller includes; this header stays light for the assertion above) and returns `result` (left
/// empty in a function returning void).
#define GROVE_CHECK_OR_RETURN(condition, result, ...)                                                                  \
    do {                                                                                                               \
        if (!(condition)) [[unlikely]] {                                                                               \
            ::engine::Log::error(__FILE__ ":", __LINE__, ": ", __VA_ARGS__);                                           \
            return result;                                                                                             \
        }                                                                                                              \
    } while (false)
