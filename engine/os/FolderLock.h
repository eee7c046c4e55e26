// One process at a time on a folder: the game holds its per-user folder for as long as it runs,
// so a second copy started on the same saves can tell and stop before it touches any of them.
//
// On a desktop the lock is an advisory lock on the file "grove.lock" in the folder, released by
// the system however the process ends (a crash or kill -9 leaves no stale lock). A platform without
// such locks (the browser) supplies its own FolderLock.cpp.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class FolderLock {
public:
    enum class Status {
        /// This process holds the folder.
        Held,
        /// Another process holds it.
        Busy,
        /// The lock could not be taken for another reason (see error()); nothing holds it.
        Failed,
    };

    /// The name of the lock file inside the folder.
    static constexpr const char* kFileName = "grove.lock";

    /// Takes the lock on `folder` (made when missing), without waiting for it.
    explicit FolderLock(const std::filesystem::path& folder);
    /// Releases the lock.
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Status status() const { return m_status; }
    /// Why the lock is not held: empty when it is.
    const std::string& error() const { return m_error; }

private:
    int m_fd = -1;
    Status m_status = Status::Failed;
    std::string m_error;
};

} // namespace engine
