#include "engine/os/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

FolderLock::FolderLock(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path path = folder / kFileName;
    // Never through a link, and never waiting on a FIFO planted under the name; the file's text is
    // never touched, so a second copy changes nothing in the folder.
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        m_error = "cannot open " + path.string() + ": " + std::strerror(errno);
        return;
    }
    int result;
    do
        result = ::flock(m_fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0) {
        m_status = Status::Held;
        return;
    }
    m_status = errno == EWOULDBLOCK ? Status::Busy : Status::Failed;
    m_error = m_status == Status::Busy ? "another copy of the game is using " + folder.string()
                                       : "cannot lock " + path.string() + ": " + std::strerror(errno);
    ::close(m_fd);
    m_fd = -1;
}

FolderLock::~FolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace engine
