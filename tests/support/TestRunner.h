// What one layer's test runner adds to the shared main (tests/support/TestMain.cpp): each runner links
// exactly one file of tests/support/runners/, which defines both.
#pragma once

namespace testsupport {

/// Brings up, once before the first case, the frame systems this layer's cases rely on.
void startFrameSystems();
/// Puts back process-wide state beyond the world after each case, so that one process running every
/// case gives each the start a fresh process would.
void resetAfterCase();

} // namespace testsupport
