// Records what was logged while it lives, so a test can check a message was written.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace testsupport {

class LogCapture {
public:
    LogCapture()
    {
        m_id = engine::Log::addSink([this](engine::LogLevel level, std::string_view text) {
            m_lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { engine::Log::removeSink(m_id); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return m_lines; }

    /// True when some message at `level` contains `fragment`.
    bool contains(engine::LogLevel level, const std::string& fragment) const
    {
        for (const auto& line : m_lines)
            if (line.level == level && line.text.find(fragment) != std::string::npos)
                return true;
        return false;
    }
    int count(engine::LogLevel level) const
    {
        int n = 0;
        for (const auto& line : m_lines)
            n += line.level == level;
        return n;
    }

private:
    int m_id = 0;
    std::vector<Line> m_lines;
};

} // namespace testsupport
