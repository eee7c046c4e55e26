/*
 * Turns focus sessions into a CSV table and saves it under a name made from the day. Format builds
 * the whole text in memory and Export writes it in one call, reporting failure through an empty
 * path and `error`.
 */
#include "game/Data/FocusCsv.h"

#include "engine/os/DurableFile.h"

namespace FocusCsv {

const std::vector<std::string>& Header()
{
    // The order of these captions is the column order; Format writes its cells in the same
    // sequence, so a change here needs one there.
    static const std::vector<std::string> kHeader = {"开始",     "结束",     "计划秒数", "专注秒数",
                                                     "暂停次数", "结束方式", "获得专注", "场景"};
    return kHeader;
}

std::string EndingCaption(FocusEnding ending)
{
    switch (ending) {
    case FocusEnding::Completed:
        return "完成";
    case FocusEnding::Reset:
        return "重置";
    case FocusEnding::Quit:
        return "退出";
    case FocusEnding::Interrupted:
        return "中断";
    }
    // Reached only by a value outside the enumerators, which then reads as completed.
    return "完成";
}

namespace {

// A cell as it stands, or quoted (its quotes doubled) when it holds a comma, a quote or a line break.
std::string Cell(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    // For example, a"b,c becomes "a""b,c", which a CSV reader takes as one cell.
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

} // namespace

// The text opens with the UTF-8 byte order mark, which lets spreadsheet programs recognise the
// encoding of the Chinese captions. Without sessions the result is the header row alone.
std::string Format(const std::vector<FocusSession>& sessions, const SceneName& sceneName)
{
    // Every cell but the scene's name is a number, a time or a fixed word.
    std::string table = "\xEF\xBB\xBF";
    for (std::size_t i = 0; i < Header().size(); ++i)
        table += (i ? "," : "") + Header()[i];
    table += "\r\n";
    for (const FocusSession& s : sessions) {
        table += engine::formatIso8601(s.startTime()) + "," + engine::formatIso8601(s.endTime()) + "," +
                 std::to_string(s.planned) + "," + std::to_string(s.focused) + "," + std::to_string(s.pauses) + "," +
                 EndingCaption(s.ending) + "," + std::to_string(s.earned) + ",";
        // `sceneName` may be unset or return nothing; the row then shows the scene's number.
        const std::string name = sceneName ? sceneName(s.scene) : std::string();
        table += (name.empty() ? std::to_string(s.scene) : Cell(name)) + "\r\n";
    }
    return table;
}

std::string FileName(engine::WallTime now)
{
    // The first ten characters are the YYYY-MM-DD part, so exports on the same day to one folder
    // share a path.
    return "grove-focus-history-" + engine::formatIso8601(now).substr(0, 10) + ".csv";
}

std::filesystem::path Export(const std::vector<FocusSession>& sessions, const SceneName& sceneName,
                             const std::filesystem::path& folder, engine::WallTime now, std::string& error)
{
    std::error_code ec;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot make " + folder.string() + ": " + ec.message();
        return {};
    }
    std::filesystem::path path = folder / FileName(now);
    if (!DurableFile::write(path, Format(sessions, sceneName), {}, error))
        return {};
    return path;
}

} // namespace FocusCsv
