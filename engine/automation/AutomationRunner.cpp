// Sections: reading a script; stepping frames.
#include "engine/automation/AutomationRunner.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Quoted.h"

namespace engine {
namespace {

// A script is a short text a person writes; anything far larger is not one (a wrong file, /dev/zero).
constexpr std::size_t kMaxScriptBytes = 1 << 20;
constexpr std::size_t kMaxLineBytes = 4096;

// Where the first byte that no script line may hold sits (a NUL, an escape), or npos.
std::size_t firstControlByte(std::string_view line)
{
    // Taken as unsigned so that bytes from 0x80 up, as in UTF-8 text, are not negative and
    // mistaken for control bytes. The carriage return is let through because getline leaves it on
    // lines that end in CR LF.
    for (std::size_t i = 0; i < line.size(); ++i) {
        auto byte = static_cast<unsigned char>(line[i]);
        if ((byte < 0x20 && byte != '\t' && byte != '\r') || byte == 0x7F)
            return i;
    }
    return std::string_view::npos;
}

std::string commandNames()
{
    std::string names;
    for (const CommandSpec& c : scriptCommands())
        names += (names.empty() ? "" : ", ") + std::string(c.name);
    return names;
}

} // namespace

// --- reading a script ----------------------------------------------------------------------------

Result<AutomationRunner> AutomationRunner::load(const std::filesystem::path& file)
{
    std::string name = inQuotes(file.string());
    std::error_code ec;
    // With an error code the check does not throw; if it fails it yields false, and opening the
    // file below decides.
    if (std::filesystem::is_directory(file, ec))
        return Error{"the automation script " + name + " is a folder, not a file"};
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Error{"cannot read the automation script " + name};
    // One byte more than the limit, so a file of exactly the limit can be told from a larger one,
    // while an endless source is still read only this far.
    std::string text(kMaxScriptBytes + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    // A file shorter than the buffer sets the end and fail bits but not the bad bit, so only a
    // real read error lands here.
    if (in.bad())
        return Error{"cannot read the automation script " + name};
    text.resize(std::size_t(in.gcount()));
    if (text.size() > kMaxScriptBytes)
        return Error{"the automation script " + name + " is larger than " + std::to_string(kMaxScriptBytes >> 20) +
                     " MiB; it is not a script"};
    return parse(text, file.string());
}

Result<AutomationRunner> AutomationRunner::parse(std::string_view text, std::string origin)
{
    AutomationRunner runner;
    runner.m_origin = shortened(origin);
    std::istringstream lines{std::string(text)};
    std::string raw;
    int lineNo = 0;
    while (std::getline(lines, raw)) {
        // Counted before blank lines and comments are skipped, so messages give the line's number
        // in the file.
        ++lineNo;
        std::string where = runner.m_origin + ":" + std::to_string(lineNo) + ": ";
        if (raw.size() > kMaxLineBytes)
            return Error{where + "the line is " + std::to_string(raw.size()) + " bytes long; a line holds at most " +
                         std::to_string(kMaxLineBytes)};
        // Looked for in the raw line, before trimming, so the reported byte position, counted from
        // 1, matches the file.
        if (std::size_t at = firstControlByte(raw); at != std::string::npos)
            return Error{where + "the line holds the control byte " + inQuotes(raw.substr(at, 1)) + " at byte " +
                         std::to_string(at + 1) + ": " + shortened(raw)};
        std::string source = trimmed(raw);
        if (source.empty() || source.front() == '#')
            continue;
        std::size_t space = source.find_first_of(" \t");
        std::string word = source.substr(0, space);
        const CommandSpec* spec = findScriptCommand(word);
        if (!spec)
            return Error{where + "unknown command " + inQuotes(word) + " (known: " + commandNames() +
                         "): " + shortened(source)};
        // The rest keeps its leading space or tab; a command standing alone gets an empty rest.
        ScriptLine line(word, space == std::string::npos ? std::string() : source.substr(space));
        // Each line owns its own command object, which step() runs again for as long as it answers
        // Again.
        std::unique_ptr<ScriptCommand> command = spec->make();
        // Reading can fail in two ways: read() returns false, or the line itself has recorded an
        // error, whose text is then preferred.
        if (!command->read(line) || line.failed())
            return Error{where + (line.failed() ? line.error() : "malformed line") + ": " + shortened(source)};
        runner.m_lines.push_back(Line{std::move(command), lineNo, source});
    }
    if (runner.m_lines.empty())
        return Error{runner.m_origin +
                     ": the script runs nothing (it holds no command, only blank lines and comments)"};
    return runner;
}

GameObject* AutomationRunner::find(std::string_view name, bool activeOnly)
{
    // A malformed name gives nullptr, just as a name without a match does.
    auto query = ObjectQuery::parse(name);
    return query ? query->find(activeOnly) : nullptr;
}

bool AutomationRunner::takesScreenshots() const
{
    return std::any_of(m_lines.begin(), m_lines.end(), [](const Line& l) { return l.command->takesScreenshot(); });
}

// --- stepping frames -----------------------------------------------------------------------------

void AutomationRunner::step()
{
    // The finished check comes first, so no frame is spent once the run is over. When spendFrame()
    // returns true, no command runs in this step.
    if (m_run.finished() || m_run.spendFrame())
        return;
    // Run commands until one needs frames to pass.
    while (m_next < m_lines.size()) {
        Line& line = m_lines[m_next];
        // Set before the command runs, so that the run already knows the current line while the
        // command executes.
        m_run.setPlace(m_origin + ":" + std::to_string(line.number) + ": " + line.source);
        Outcome outcome = line.command->run(m_run);
        if (outcome == Outcome::Failed)
            return;
        // Leaves the loop for finish() below, skipping the lines that remain.
        if (outcome == Outcome::Quit)
            break;
        // Again leaves m_next in place, so the next step that runs commands calls the same object
        // once more.
        if (outcome == Outcome::Done)
            ++m_next;
        // A command that is Done but needs frames to pass also stops here; m_next has already
        // moved on, so the script resumes with the following line. Commands needing no frames run
        // one after another within a single step.
        if (m_run.spendFrame() || outcome == Outcome::Again)
            return;
    }
    // Reached on Quit or when no lines are left. If the last command returned above to let frames
    // pass, this waits for a later step.
    m_run.finish();
}

} // namespace engine
