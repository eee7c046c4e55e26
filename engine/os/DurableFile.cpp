#include "engine/os/DurableFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "engine/core/Log.h"

namespace DurableFile {
namespace {

namespace fs = std::filesystem;

FaultHook g_faultHook = nullptr;

// False, with errno set as a full disk sets it, when the fault hook fails this step.
bool proceed(Step step, const fs::path& path, const fs::path& from = {}, std::string_view text = {})
{
    if (!g_faultHook || g_faultHook(Operation{step, path, from, text}))
        return true;
    errno = ENOSPC;
    return false;
}

std::string systemError(const char* what, const fs::path& path)
{
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

fs::path withSuffix(const fs::path& path, std::string_view suffix)
{
    fs::path result = path;
    result += suffix;
    return result;
}

bool isOrdinary(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

bool writeAll(int fd, std::string_view text)
{
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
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

// Flushes the file or folder `path`, opened read-only with `flags`, to disk as `step`.
bool flushPath(const fs::path& path, int flags, Step step, std::string& error)
{
    // Without blocking: a FIFO planted under the name must not stop the game.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | flags);
    bool ok = fd >= 0 && proceed(step, path) && ::fsync(fd) == 0;
    if (!ok)
        error = systemError(step == Step::FlushFolder ? "cannot flush the folder" : "cannot flush", path);
    if (fd >= 0)
        ::close(fd);
    return ok;
}

bool flushFile(const fs::path& path, std::string& error)
{
    return flushPath(path, O_NOFOLLOW, Step::Flush, error);
}

bool flushFolder(const fs::path& folder, std::string& error)
{
    return flushPath(folder, O_DIRECTORY, Step::FlushFolder, error);
}

// Renames `from` over `to` in one step.
bool renameOver(const fs::path& from, const fs::path& to, std::string& error)
{
    if (proceed(Step::Rename, to, from) && ::rename(from.c_str(), to.c_str()) == 0)
        return true;
    error = systemError("cannot replace", to);
    return false;
}

// Makes the current `target` the backup. It is flushed first: the target may hold a text written
// without a flush, and a backup that a power cut could empty is no backup. Then it is hard-linked
// (no data copied) or, where that fails, copied through a fresh exclusive file that is flushed
// itself. Either way the backup name is replaced in one rename.
bool refreshBackup(const fs::path& target, const fs::path& backup, std::string& error)
{
    fs::path staging = withSuffix(backup, ".tmp");
    if (!remove(staging, error))
        return false;
    std::string ignored;
    bool linked = flushFile(target, ignored) && proceed(Step::Backup, staging, target) &&
                  ::link(target.c_str(), staging.c_str()) == 0;
    if (!linked) {
        std::string text;
        if (read(target, text, error) != ReadOutcome::Read || !stage(staging, text, error))
            return false;
    }
    if (!renameOver(staging, backup, error)) {
        ::unlink(staging.c_str());
        return false;
    }
    return true;
}

// A set-aside copy of a file: "<name>.corrupt-<stamp>" or, after the first of a second,
// "<name>.corrupt-<stamp>-<counter>".
struct AsideCopy {
    fs::path path;
    std::string stamp;
    long counter;
};

// The set-aside copies of `path`, oldest first: by stamp, then by counter.
std::vector<AsideCopy> asideCopies(const fs::path& path)
{
    const std::string prefix = path.filename().string() + ".corrupt-";
    std::vector<AsideCopy> copies;
    std::error_code ec;
    for (fs::directory_iterator it(path.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!name.starts_with(prefix))
            continue;
        std::string rest = name.substr(prefix.size());
        // The stamp is "YYYYMMDD-HHMMSS": 15 characters; a counter follows a further dash.
        long counter = rest.size() > 16 ? std::strtol(rest.c_str() + 16, nullptr, 10) : 0;
        copies.push_back({it->path(), rest.substr(0, 15), counter});
    }
    std::sort(copies.begin(), copies.end(), [](const AsideCopy& a, const AsideCopy& b) {
        return std::tie(a.stamp, a.counter) < std::tie(b.stamp, b.counter);
    });
    return copies;
}

// Writes `text` to the open `fd` of `path`, flushes it to disk when `flush`, and closes it,
// whatever fails.
bool writeClose(int fd, const fs::path& path, std::string_view text, bool flush, std::string& error)
{
    bool ok = proceed(Step::Write, path, {}, text) && writeAll(fd, text);
    if (!ok)
        error = systemError("cannot write", path);
    if (ok && flush && (!proceed(Step::Flush, path) || ::fsync(fd) != 0)) {
        error = systemError("cannot flush", path);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = systemError("cannot close", path);
        ok = false;
    }
    return ok;
}

// Writes `text` to a new file `staged`, flushed to disk when `flush`; false (with `error`) leaves
// no `staged` behind.
bool create(const fs::path& staged, std::string_view text, bool flush, std::string& error)
{
    // A leftover from a crash, or anything planted under this name, goes first; unlinking a link
    // removes the link, never what it points to.
    if (!remove(staged, error))
        return false;
    int fd = -1;
    if (proceed(Step::Create, staged))
        fd = ::open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = systemError("cannot create", staged);
        return false;
    }
    bool ok = writeClose(fd, staged, text, flush, error);
    if (!ok)
        ::unlink(staged.c_str());
    return ok;
}

// The folder of `target`, made when missing.
bool makeFolder(const fs::path& target, std::string& error)
{
    fs::path folder = target.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        error = "cannot create the folder " + folder.string() + ": " + ec.message();
    return !ec;
}

} // namespace

void setFaultHook(FaultHook hook)
{
    g_faultHook = hook;
}

bool stage(const fs::path& staged, std::string_view text, std::string& error)
{
    return create(staged, text, true, error);
}

bool append(const fs::path& target, std::string_view text, std::string& error)
{
    int fd = -1;
    if (proceed(Step::Create, target))
        fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = systemError("cannot open for appending", target);
        return false;
    }
    if (!isOrdinary(fd)) {
        error = "cannot append to " + target.string() + ": not an ordinary file";
        ::close(fd);
        return false;
    }
    return writeClose(fd, target, text, true, error);
}

bool install(const fs::path& staged, const fs::path& target, const fs::path& backup, std::string& error)
{
    std::string problem;
    if (!backup.empty() && ::access(target.c_str(), F_OK) == 0 && !refreshBackup(target, backup, problem))
        engine::Log::warning("cannot keep the previous ", target.filename().string(), ": ", problem);
    return renameOver(staged, target, error);
}

bool syncFolder(const fs::path& folder)
{
    std::string error;
    bool ok = flushFolder(folder, error);
    if (!ok)
        engine::Log::warning(error);
    return ok;
}

bool writeUnflushed(const fs::path& target, std::string_view text, std::string& error)
{
    fs::path temporary = withSuffix(target, ".tmp");
    if (!makeFolder(target, error) || !create(temporary, text, false, error))
        return false;
    if (!renameOver(temporary, target, error)) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool keepBackup(const fs::path& target, const fs::path& backup, std::string& error)
{
    if (::access(target.c_str(), F_OK) != 0) {
        error.clear();
        return false;
    }
    // The backup's new name must be on disk before the target can change under an unflushed text.
    return refreshBackup(target, backup, error) && flushFolder(target.parent_path(), error);
}

bool flush(const fs::path& target, std::string& error)
{
    return flushFile(target, error) && flushFolder(target.parent_path(), error);
}

bool remove(const fs::path& path, std::string& error)
{
    // lstat, not access: a dangling link is something there that must go.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return true;
    if (!proceed(Step::Remove, path) || (::unlink(path.c_str()) != 0 && errno != ENOENT)) {
        error = systemError("cannot remove", path);
        return false;
    }
    return true;
}

bool write(const fs::path& target, std::string_view text, const fs::path& backup, std::string& error)
{
    fs::path temporary = withSuffix(target, ".tmp");
    if (!makeFolder(target, error) || !stage(temporary, text, error))
        return false;
    if (!install(temporary, target, backup, error)) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(target.parent_path());
    return true;
}

ReadOutcome read(const fs::path& path, std::string& text, std::string& error)
{
    text.clear();
    // Without blocking, or a FIFO planted under the name would wait for a writer forever; an
    // ordinary file reads the same either way.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // A folder in the path that is not a folder cannot hold the file either.
        if (errno == ENOENT || errno == ENOTDIR)
            return ReadOutcome::Missing;
        error = systemError("cannot open", path);
        return ReadOutcome::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "cannot read " + path.string() + ": not an ordinary file";
        ::close(fd);
        return ReadOutcome::Failed;
    }
    text.resize(size_t(info.st_size));
    size_t done = 0;
    for (;;) {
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

namespace {

// A free name "<path>.corrupt-<local time>" for a new set-aside copy of `path`.
fs::path asideName(const fs::path& path)
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

    // A copy made in the same second as earlier ones counts on from the newest of them, so the
    // order of the names stays the order of the copies even after old ones were removed.
    long counter = -1;
    for (const AsideCopy& copy : asideCopies(path))
        if (copy.stamp == stamp)
            counter = std::max(counter, copy.counter);
    const std::string base = std::string(".corrupt-") + stamp;
    fs::path aside = withSuffix(path, counter < 0 ? base : base + "-" + std::to_string(counter + 1));
    for (long n = counter + 2; ::access(aside.c_str(), F_OK) == 0; ++n)
        aside = withSuffix(path, base + "-" + std::to_string(n));
    return aside;
}

// A file that keeps going bad must not fill the phone: the oldest copies make room for `made`, the
// one just made, which always stays, whatever names the others carry (a clock set back, planted names).
void trimAside(const fs::path& path, const fs::path& made)
{
    std::vector<AsideCopy> copies = asideCopies(path);
    std::erase_if(copies, [&](const AsideCopy& copy) { return copy.path == made; });
    for (size_t i = 0; i + kKeptAside - 1 < copies.size(); ++i) {
        std::string problem;
        if (!remove(copies[i].path, problem))
            engine::Log::warning(problem);
    }
}

} // namespace

fs::path setAside(const fs::path& path, std::string& error)
{
    fs::path aside = asideName(path);
    if (!proceed(Step::Rename, aside, path) || ::rename(path.c_str(), aside.c_str()) != 0) {
        error = systemError("cannot move aside", path);
        return {};
    }
    trimAside(path, aside);
    return aside;
}

fs::path keepAside(const fs::path& path, std::string& error)
{
    fs::path aside = asideName(path);
    bool linked = proceed(Step::Backup, aside, path) && ::link(path.c_str(), aside.c_str()) == 0;
    if (!linked) {
        // Where links fail (some phone storage), a copy; the damaged text may not even be readable.
        std::string text;
        if (read(path, text, error) == ReadOutcome::Failed || !stage(aside, text, error)) {
            if (error.empty())
                error = systemError("cannot copy aside", path);
            return {};
        }
    }
    trimAside(path, aside);
    return aside;
}

} // namespace DurableFile
