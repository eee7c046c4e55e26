// The diagnostic log: levelled messages to standard error and, once a folder is set,
// to a log file. Tests can watch what was logged through a sink.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    /// Messages below this level are dropped (Info by default).
    static void setLevel(LogLevel level);
    /// A log file that reaches this size becomes "grove.log.1" and a new one starts.
    static constexpr std::uint64_t kMaxFileBytes = 2 * 1024 * 1024;

    /// Also append every message to `dir/grove.log` (the folder is created if needed); each line of
    /// the file starts with the UTC time it was written, to the millisecond. False, and no file,
    /// when it cannot be opened or is not an ordinary file (a link or a FIFO planted there).
    static bool openFile(const std::filesystem::path& dir);
    static void closeFile();
    /// Receives every message that passes the level filter; returns an id for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int id);

    static void write(LogLevel level, std::string_view message);

    template <typename... Args> static void debug(const Args&... args) { write(LogLevel::Debug, concat(args...)); }
    template <typename... Args> static void info(const Args&... args) { write(LogLevel::Info, concat(args...)); }
    template <typename... Args> static void warning(const Args&... args) { write(LogLevel::Warning, concat(args...)); }
    template <typename... Args> static void error(const Args&... args) { write(LogLevel::Error, concat(args...)); }

private:
    template <typename... Args> static std::string concat(const Args&... args)
    {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }
};

} // namespace engine
