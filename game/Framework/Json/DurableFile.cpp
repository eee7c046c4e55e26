/*
 * Replaces, reads and renames whole files through POSIX calls. A write fills a sibling ".tmp"
 * file, flushes and closes it, keeps the old target as the backup, and only then renames the new
 * text into place and flushes the folder. Failures up to that rename reach the caller as false
 * with a message; trouble with the backup or the folder flush is only logged. Nothing is held
 * between calls, and the temporary name is fixed per target, so writes to one target must not
 * overlap.
 */
#include "game/Framework/Json/DurableFile.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace DurableFile {
namespace {

namespace fs = std::filesystem;

// Takes the reason from errno, so call it straight after the failing call, before an unlink or
// close can overwrite it.
std::string systemError(const char* what, const fs::path& path)
{
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

fs::path withSuffix(const fs::path& path, std::string_view suffix)
{
    fs::path result = path;
    // `+=` joins text without a separator, so "a/b.json" gives "a/b.json.tmp" in the same folder,
    // where a rename stays within one file system.
    result += suffix;
    return result;
}

bool writeAll(int fd, std::string_view text)
{
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        // A write may take only part of the text: if 4096 of 10000 bytes go out, the next round
        // offers the remaining 5904.
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= size_t(written);
    }
    return true;
}

// Hard-links the current file as the backup (no data copied); where the file system has no hard
// links, copies it. Either way the backup name is replaced in one rename.
void refreshBackup(const fs::path& target, const fs::path& backup)
{
    // link() refuses a name that exists, so a staging file left by an interrupted run has to go
    // first.
    fs::path staging = withSuffix(backup, ".tmp");
    ::unlink(staging.c_str());
    // Both names then share one file until the target's name is replaced, so the target must never
    // be edited in place.
    if (::link(target.c_str(), staging.c_str()) != 0) {
        std::error_code ec;
        if (!fs::copy_file(target, staging, fs::copy_options::overwrite_existing, ec)) {
            engine::Log::warning(
                "cannot keep the previous ", target.filename().string(), " as ", backup.string(), ": ", ec.message());
            // The earlier backup stays, and the save itself still goes on.
            return;
        }
    }
    if (::rename(staging.c_str(), backup.c_str()) != 0) {
        engine::Log::warning(systemError("cannot keep the backup", backup));
        ::unlink(staging.c_str());
    }
}

// Makes the renames in `folder` durable; without it a power cut could bring back the old name.
void syncFolder(const fs::path& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Only a warning, because the new text already has the target's name by now.
    if (fd < 0 || ::fsync(fd) != 0)
        engine::Log::warning(systemError("cannot flush the folder", folder));
    if (fd >= 0)
        ::close(fd);
}

} // namespace

bool write(const fs::path& target, std::string_view text, const fs::path& backup, std::string& error)
{
    fs::path folder = target.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot create the folder " + folder.string() + ": " + ec.message();
        return false;
    }

    fs::path temporary = withSuffix(target, ".tmp");
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = systemError("cannot create", temporary);
        return false;
    }
    bool ok = writeAll(fd, text);
    if (!ok)
        error = systemError("cannot write", temporary);
    // Flushing must precede the rename, or a power cut could leave the target's name on incomplete
    // text.
    if (ok && ::fsync(fd) != 0) {
        error = systemError("cannot flush", temporary);
        ok = false;
    }
    // close() runs even after a failure so that the descriptor is released, but its own error
    // counts only if nothing failed earlier.
    if (::close(fd) != 0 && ok) {
        error = systemError("cannot close", temporary);
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }

    // Done only once the new text is on disk, so a failed write does not use up the backup
    // generation.
    if (!backup.empty() && ::access(target.c_str(), F_OK) == 0)
        refreshBackup(target, backup);
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        error = systemError("cannot replace", target);
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

ReadOutcome read(const fs::path& path, std::string& text, std::string& error)
{
    text.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A folder in the path that is not a folder cannot hold the file either.
        if (errno == ENOENT || errno == ENOTDIR)
            return ReadOutcome::Missing;
        error = systemError("cannot open", path);
        return ReadOutcome::Failed;
    }
    struct stat info { };
    // Opening a folder read-only succeeds, so folders and devices are turned away here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "cannot read " + path.string() + ": not an ordinary file";
        ::close(fd);
        return ReadOutcome::Failed;
    }
    text.resize(size_t(info.st_size));
    size_t done = 0;
    for (;;) {
        // The size is only a first guess, and the loop runs until a read gives 0. A 100-byte file
        // fills 100, grows to 4196, reads 0 and is cut back to 100.
        if (done == text.size())
            text.resize(done + 4096);
        ssize_t got = ::read(fd, text.data() + done, text.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = systemError("cannot read", path);
            ::close(fd);
            text.clear();
            return ReadOutcome::Failed;
        }
        if (got == 0)
            break;
        done += size_t(got);
    }
    text.resize(done);
    ::close(fd);
    return ReadOutcome::Read;
}

fs::path setAside(const fs::path& path, std::string& error)
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, ".corrupt-%Y%m%d-%H%M%S", &local);

    fs::path aside = withSuffix(path, stamp);
    // rename() would silently replace an existing file, so a second file set aside within the same
    // second gets "-1", the next "-2".
    for (int n = 1; ::access(aside.c_str(), F_OK) == 0; ++n)
        aside = withSuffix(path, std::string(stamp) + "-" + std::to_string(n));
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        error = systemError("cannot move aside", path);
        return {};
    }
    return aside;
}

} // namespace DurableFile
