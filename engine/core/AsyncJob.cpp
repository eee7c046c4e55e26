/*
 * Turns a job's stored exception into a message, rethrowing it because its type can only be
 * examined in a catch.
 */
#include "engine/core/AsyncJob.h"

namespace engine::detail {

std::string jobFailure(const std::string& worker, std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::future_error& e) {
        // A packaged task destroyed without running leaves this code in its future.
        if (e.code() == std::future_errc::broken_promise)
            return worker + " was stopped before the job ran";
        return worker + " failed: " + e.what();
    } catch (const std::exception& e) {
        return worker + " failed: " + e.what();
    } catch (...) {
        return worker + " failed: an unknown error";
    }
}

} // namespace engine::detail
