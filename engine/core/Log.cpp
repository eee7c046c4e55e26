#include "engine/core/Log.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel level = LogLevel::Info;
    // A plain descriptor: every line is one attempt of its own, so a line that met a full disk
    // costs only itself and the next one is written once there is room again.
    int file = -1;
    std::filesystem::path path;
    // Bytes in the file, counted to know when to start a new one.
    std::uint64_t size = 0;
    // Lines lost since the last one that reached the file.
    long lost = 0;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextSinkId = 1;
};

LogState& logState()
{
    static LogState s;
    return s;
}

const char* levelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

bool writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text.remove_prefix(size_t(written));
    }
    return true;
}

// Opens `path` for appending: never through a link, never waiting on a FIFO, only an ordinary file.
int openLogFile(const std::filesystem::path& path, std::uint64_t& size)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        return -1;
    }
    size = fd >= 0 ? std::uint64_t(info.st_size) : 0;
    return fd;
}

// A log that grew past its limit becomes "grove.log.1" (replacing the one before), and a new one
// starts: the log keeps the newest lines, never more than two files' worth.
void rotateLocked(LogState& s)
{
    ::close(s.file);
    std::filesystem::path previous = s.path;
    previous += ".1";
    ::rename(s.path.c_str(), previous.c_str());
    s.file = openLogFile(s.path, s.size);
}

void closeLocked(LogState& s)
{
    if (s.file >= 0)
        ::close(s.file);
    s.file = -1;
    s.lost = 0;
}

// "2026-05-01T09:30:00.250Z " in UTC, so lines from sessions on either side of a clock change still sort.
std::string timeStamp()
{
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03dZ ", int(millis));
    return text;
}

void appendLocked(LogState& s, LogLevel level, std::string_view message)
{
    std::string stamp = timeStamp();
    std::string line;
    if (s.lost > 0)
        line =
            "\n" + stamp + "[warning] " + std::to_string(s.lost) + " log lines before this one could not be written\n";
    line += stamp;
    line += '[';
    line += levelName(level);
    line += "] ";
    // Every line of a message carries the stamp, so a reader can tell when each part was written.
    for (char c : message) {
        line += c;
        if (c == '\n')
            line += stamp;
    }
    line += '\n';
    if (writeAll(s.file, line)) {
        s.lost = 0;
        s.size += line.size();
    } else {
        ++s.lost;
    }
    if (s.size >= Log::kMaxFileBytes)
        rotateLocked(s);
}

} // namespace

void Log::setLevel(LogLevel level)
{
    std::lock_guard lock(logState().mutex);
    logState().level = level;
}

bool Log::openFile(const std::filesystem::path& dir)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::lock_guard lock(logState().mutex);
    closeLocked(logState());
    logState().path = dir / "grove.log";
    logState().file = openLogFile(logState().path, logState().size);
    if (logState().file >= 0 && logState().size >= kMaxFileBytes)
        rotateLocked(logState());
    return logState().file >= 0;
}

void Log::closeFile()
{
    std::lock_guard lock(logState().mutex);
    closeLocked(logState());
}

int Log::addSink(Sink sink)
{
    std::lock_guard lock(logState().mutex);
    int id = logState().nextSinkId++;
    logState().sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::removeSink(int id)
{
    std::lock_guard lock(logState().mutex);
    std::erase_if(logState().sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::write(LogLevel level, std::string_view message)
{
    // Copy the sinks so one may log or remove itself without deadlocking.
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(logState().mutex);
        if (level < logState().level)
            return;
        if (level >= LogLevel::Warning)
            std::fprintf(stderr, "[%s] %.*s\n", levelName(level), int(message.size()), message.data());
        if (logState().file >= 0)
            appendLocked(logState(), level, message);
        for (auto& entry : logState().sinks)
            sinks.push_back(entry.second);
    }
    for (auto& sink : sinks)
        sink(level, message);
}

} // namespace engine
