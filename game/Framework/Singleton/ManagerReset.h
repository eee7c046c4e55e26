// The documented reset of the plain managers. A manager lives until the process ends, which is what
// the game needs; a test runner that runs many cases in one process calls ResetManagers() between
// cases so each case starts from freshly constructed managers, as in a new process.
#pragma once

#include <functional>

namespace ManagerReset {

/// Remembers how to destroy a manager just created; BaseManager calls it once per manager type.
void Register(std::function<void()> destroy);

/// Destroys every plain manager, newest first; the next Instance() of each builds a fresh one.
/// Only between test cases: no game code may hold a manager across it.
void ResetManagers();

} // namespace ManagerReset
