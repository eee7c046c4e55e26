#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel level = LogLevel::Info;
    std::ofstream file;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextSinkId = 1;
};

LogState& state()
{
    static LogState s;
    return s;
}

const char* levelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

} // namespace

void Log::setLevel(LogLevel level)
{
    std::lock_guard lock(state().mutex);
    state().level = level;
}

bool Log::openFile(const std::filesystem::path& dir)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::lock_guard lock(state().mutex);
    state().file.close();
    state().file.open(dir / "grove.log", std::ios::app);
    return state().file.is_open();
}

void Log::closeFile()
{
    std::lock_guard lock(state().mutex);
    state().file.close();
}

int Log::addSink(Sink sink)
{
    std::lock_guard lock(state().mutex);
    int id = state().nextSinkId++;
    state().sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::removeSink(int id)
{
    std::lock_guard lock(state().mutex);
    std::erase_if(state().sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::write(LogLevel level, std::string_view message)
{
    // Copy the sinks so one may log or remove itself without deadlocking.
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(state().mutex);
        if (level < state().level)
            return;
        if (level >= LogLevel::Warning)
            std::fprintf(stderr, "[%s] %.*s\n", levelName(level), int(message.size()), message.data());
        if (state().file.is_open()) {
            state().file << '[' << levelName(level) << "] " << message << '\n';
            state().file.flush();
        }
        for (auto& entry : state().sinks)
            sinks.push_back(entry.second);
    }
    for (auto& sink : sinks)
        sink(level, message);
}

} // namespace engine
