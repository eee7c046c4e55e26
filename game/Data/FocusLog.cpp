/*
 * Turns sessions into lines of text and back, and repairs the log while loading it. Read splits
 * the file at newlines and hands each line to ParseLine, whose LineReader walks the text once from
 * left to right; the lines are then sorted into good, set aside or dropped, and mend rewrites the
 * file only if something has to change. FormatLine and LineReader must agree on member names,
 * ending words and number ranges, since a line outside them is treated as damage at the next Read.
 * Append relies on the file ending in a newline, so Read has to come before the first append.
 */
#include "game/Data/FocusLog.h"

#include <charconv>
#include <ctime>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Quoted.h"
#include "engine/os/DurableFile.h"

namespace fs = std::filesystem;

// The same words serve for writing and for parsing, so changing one makes lines already in a log
// unreadable. A new ending also has to be added to the list that LineReader::member tries.
std::string_view FocusEndingName(FocusEnding ending)
{
    switch (ending) {
    case FocusEnding::Completed:
        return "completed";
    case FocusEnding::Reset:
        return "reset";
    case FocusEnding::Quit:
        return "quit";
    case FocusEnding::Interrupted:
        return "interrupted";
    }
    return "completed";
}

namespace FocusLog {

namespace {

// The log is ours and flat: one object of whole numbers and plain words. This reader takes exactly
// that shape (any member order, unknown members skipped) and is far quicker than a general JSON
// parser, which matters for years of sessions read at once.
class LineReader {
public:
    explicit LineReader(std::string_view text) : m_text(text) {}

    // Succeeds only if all nine known members appear exactly once and nothing follows the closing
    // brace. `out` is filled as members are met, so after a failure it may hold part of a line and
    // must be discarded, as ParseLine does.
    bool object(FocusSession& out)
    {
        // Slots 0 to 7 are the whole numbers in kWholes order and slot 8 is the ending. Slot 9, an
        // unknown member, is not tracked, so unknown names may repeat.
        bool seen[9] = {};
        space();
        if (!take('{'))
            return false;
        space();
        if (take('}'))
            return false;
        do {
            std::string_view key;
            space();
            if (!word(key))
                return false;
            space();
            if (!take(':'))
                return false;
            space();
            int slot = member(key, out);
            if (slot < 0)
                return false;
            if (slot < 9) {
                if (seen[slot])
                    return false;
                seen[slot] = true;
            }
            space();
        } while (take(','));
        if (!take('}'))
            return false;
        space();
        for (bool s : seen)
            if (!s)
                return false;
        // Text left after the object fails the line, so two objects run together as {...}{...} are
        // not taken for the first one alone.
        return m_at == m_text.size();
    }

private:
    // The slot of a known member once its value is read, 9 for an unknown member skipped, -1 on error.
    int member(std::string_view key, FocusSession& out)
    {
        struct Whole {
            const char* name;
            std::int64_t min;
            std::int64_t max;
        };
        static constexpr std::int64_t kI32 = std::numeric_limits<std::int32_t>::max();
        static constexpr std::int64_t kI64 = std::numeric_limits<std::int64_t>::max();
        // The row order is the slot number: `wide` and `narrow` below must keep the same order,
        // with exactly one of them non-null for each slot.
        static constexpr Whole kWholes[] = {
            {"start", FocusSession::kEarliest, FocusSession::kLatest},
            {"end", FocusSession::kEarliest, FocusSession::kLatest},
            {"offset", -18 * 3600, 18 * 3600},
            {"planned", 0, kI32},
            {"focused", 0, kI32},
            {"pauses", 0, kI32},
            {"earned", 0, kI64},
            {"scene", 0, kI32},
        };
        if (key == "ending") {
            std::string_view name;
            if (!word(name))
                return -1;
            for (FocusEnding e :
                 {FocusEnding::Completed, FocusEnding::Reset, FocusEnding::Quit, FocusEnding::Interrupted})
                if (name == FocusEndingName(e)) {
                    out.ending = e;
                    return 8;
                }
            return -1;
        }
        for (int slot = 0; slot < 8; ++slot) {
            if (key != kWholes[slot].name)
                continue;
            std::int64_t v = 0;
            // The range is checked before the value is stored, which keeps the cast to 32 bits
            // below lossless: a planned of 2147483648 fails the line instead of wrapping to a
            // negative number.
            if (!whole(v) || v < kWholes[slot].min || v > kWholes[slot].max)
                return -1;
            std::int64_t* wide[] = {&out.start, &out.end, nullptr, nullptr, nullptr, nullptr, &out.earned, nullptr};
            std::int32_t* narrow[] = {nullptr,      nullptr,     &out.offset, &out.planned,
                                      &out.focused, &out.pauses, nullptr,     &out.scene};
            if (wide[slot])
                *wide[slot] = v;
            else
                *narrow[slot] = std::int32_t(v);
            return slot;
        }
        std::int64_t ignored = 0;
        std::string_view ignoredWord;
        // A failed whole() leaves m_at where it was, so word() can try the same value. An unknown
        // member holding true, an array or an object matches neither and fails the whole line.
        return whole(ignored) || word(ignoredWord) ? 9 : -1;
    }

    void space()
    {
        // A newline is not skipped, so ParseLine rejects a line that still carries one; a carriage
        // return is, so lines ending in CR LF parse.
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\r'))
            ++m_at;
    }
    bool take(char c)
    {
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    // A string without escapes: every word the log writes is plain.
    bool word(std::string_view& out)
    {
        if (!take('"'))
            return false;
        // The search stops at the first quote even if it is escaped; the piece before it then ends
        // in a backslash and is refused below.
        std::size_t close = m_text.find('"', m_at);
        if (close == std::string_view::npos)
            return false;
        out = m_text.substr(m_at, close - m_at);
        if (out.find('\\') != std::string_view::npos)
            return false;
        m_at = close + 1;
        return true;
    }
    bool whole(std::int64_t& out)
    {
        const char* begin = m_text.data() + m_at;
        // from_chars takes a minus sign but no plus sign or leading space, and stops at the first
        // character that is not a digit. For 1.5 it reads 1, and the line then fails in object()
        // because neither a comma nor a brace follows.
        auto [end, ec] = std::from_chars(begin, m_text.data() + m_text.size(), out);
        if (ec != std::errc{} || end == begin)
            return false;
        m_at += std::size_t(end - begin);
        return true;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

// The stamp is local time to the second, giving a name such as
// FocusLog.corrupt-20300102-030405.jsonl beside the log.
fs::path asidePath(const fs::path& log)
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return log.parent_path() / (std::string("FocusLog.corrupt-") + stamp + ".jsonl");
}

// Keeps `bad` aside, then rewrites the log with the good lines alone.
void mend(const fs::path& path, const std::string& good, const std::string& bad, ReadResult& result)
{
    std::string error;
    // The bad lines are stored before the log is rewritten. If that fails, the log keeps them and
    // the next Read meets them again; the other order could lose them.
    if (!bad.empty()) {
        result.setAsidePath = asidePath(path);
        // Appending: a second mend in the same second adds to that copy instead of replacing it.
        if (!DurableFile::append(result.setAsidePath, bad, error)) {
            result.error = error;
            result.setAsidePath.clear();
            engine::Log::error("FocusLog: ", error, "; the log is left as it is");
            return;
        }
    }
    if (!DurableFile::write(path, good, {}, error) || !DurableFile::syncFolder(path.parent_path())) {
        result.error = error;
        engine::Log::error("FocusLog: cannot mend ", engine::inQuotes(path.string()), ": ", error);
    }
}

} // namespace

// Values are not checked here: one outside the ranges in LineReader::member, or an end before the
// start, gives a line the next Read sets aside.
std::string FormatLine(const FocusSession& s)
{
    std::string line;
    line.reserve(160);
    line += "{\"start\":" + std::to_string(s.start);
    line += ",\"end\":" + std::to_string(s.end);
    line += ",\"offset\":" + std::to_string(s.offset);
    line += ",\"planned\":" + std::to_string(s.planned);
    line += ",\"focused\":" + std::to_string(s.focused);
    line += ",\"pauses\":" + std::to_string(s.pauses);
    line += ",\"ending\":\"";
    line += FocusEndingName(s.ending);
    line += "\",\"earned\":" + std::to_string(s.earned);
    line += ",\"scene\":" + std::to_string(s.scene);
    line += "}\n";
    return line;
}

std::optional<FocusSession> ParseLine(std::string_view line)
{
    FocusSession session;
    // An end equal to the start is accepted, as for a session that has only just begun.
    if (!LineReader(line).object(session) || session.end < session.start)
        return std::nullopt;
    return session;
}

ReadResult Read(const fs::path& path)
{
    ReadResult result;
    // The log is appended only as an ordinary file of its own (never through a link), so anything
    // else under its name would leave every later session unrecorded.
    std::error_code ec;
    // symlink_status looks at the name itself and not at what it points to, which is how a link is
    // told from an ordinary file.
    fs::file_status status = fs::symlink_status(path, ec);
    const bool link = fs::is_symlink(status);
    if (fs::exists(status) && !link && !fs::is_regular_file(status)) {
        std::string error;
        fs::path aside = DurableFile::setAside(path, error);
        if (aside.empty())
            result.error = error;
        else
            engine::Log::warning("FocusLog: ", engine::inQuotes(path.string()), " is not an ordinary file; kept as ",
                                 engine::inQuotes(aside.filename().string()), " and a new log is started");
        return result;
    }
    std::string text;
    DurableFile::ReadOutcome read = DurableFile::read(path, text, result.error);
    if (link) {
        // What the link leads to is read and left as it is; the log becomes a file of its own.
        engine::Log::warning("FocusLog: ", engine::inQuotes(path.string()),
                             " is a link; the log becomes a file of its own with the sessions read through it");
        if (read != DurableFile::ReadOutcome::Read)
            text.clear();
        result.error.clear();
    } else if (read != DurableFile::ReadOutcome::Read) {
        return result;
    }

    std::string good;
    std::string bad;
    // Starts true for a link, so that mend writes the log even when every line read through it is
    // good.
    bool changed = link;
    std::size_t at = 0;
    // Only the last piece can be torn, as any earlier one ends at a newline. With good lines A and
    // B and an unreadable xx, the text A\nxx\nB leaves A\nB\n in `good` and xx\n in `bad`, with
    // setAsideLines at 1.
    while (at < text.size()) {
        std::size_t newline = text.find('\n', at);
        bool torn = newline == std::string::npos;
        std::size_t stop = torn ? text.size() : newline;
        std::string_view line(text.data() + at, stop - at);
        at = torn ? text.size() : newline + 1;
        // Blank lines are left out of the rewritten file without being counted or reported as
        // damage.
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
            changed = true;
            continue;
        }
        std::optional<FocusSession> session = ParseLine(line);
        if (session) {
            result.sessions.push_back(*session);
            good.append(line);
            good += '\n';
            // A whole line that only lost its newline is kept; the mend gives it one back.
            changed = changed || torn;
        } else if (torn) {
            result.droppedTornLine = true;
            changed = true;
        } else {
            bad.append(line);
            bad += '\n';
            ++result.setAsideLines;
            changed = true;
        }
    }
    // An undamaged log is not written to at all, so an ordinary start only reads it.
    if (!changed)
        return result;
    if (result.droppedTornLine)
        engine::Log::warning("FocusLog: the last line of ", engine::inQuotes(path.string()),
                             " was cut off (the program ended while writing it) and is dropped");
    mend(path, good, bad, result);
    // The path is empty when the copy could not be made; mend has already logged that.
    if (result.setAsideLines > 0 && !result.setAsidePath.empty())
        engine::Log::warning("FocusLog: ", result.setAsideLines, " line(s) of ", engine::inQuotes(path.string()),
                             " could not be read and are kept in ", engine::inQuotes(result.setAsidePath.string()));
    return result;
}

// The line brings its own newline, so the next append starts on a fresh line.
bool Append(const fs::path& path, const FocusSession& session, std::string& error)
{
    return DurableFile::append(path, FormatLine(session), error);
}

} // namespace FocusLog
