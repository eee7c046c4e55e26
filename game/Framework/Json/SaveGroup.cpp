#include "game/Framework/Json/SaveGroup.h"

#include "engine/core/Log.h"
#include "engine/os/DurableFile.h"
#include "game/Framework/Json/JsonMapper.h"

namespace SaveGroup {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStagedSuffix = ".new";

// What the journal records of one file: names inside the save folder, never paths.
struct JournalEntry {
    std::string file;
    std::string backup;

    static constexpr auto fields()
    {
        return std::tuple{JsonField("file", &JournalEntry::file), JsonField("backup", &JournalEntry::backup)};
    }
};

fs::path staged(const fs::path& target)
{
    fs::path path = target;
    path += kStagedSuffix;
    return path;
}

// A journal is read back from disk, so a name in it must not reach outside the folder.
bool isPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

void discardStaged(const std::vector<Entry>& entries)
{
    for (const Entry& entry : entries) {
        std::string ignored;
        DurableFile::remove(staged(entry.target), ignored);
    }
}

// The ".new" files in `folder`: what an unfinished group left before its journal existed.
void discardStrayStaged(const fs::path& folder)
{
    std::error_code ec;
    std::vector<fs::path> stray;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().ends_with(std::string(".json") + kStagedSuffix))
            stray.push_back(it->path());
    for (const fs::path& path : stray) {
        std::string error;
        if (DurableFile::remove(path, error))
            engine::Log::warning("discarded ", path.filename().string(), ", left by a save that never completed");
        else
            engine::Log::error(error);
    }
}

} // namespace

bool commit(const fs::path& folder, const std::vector<Entry>& entries, std::string& error)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot create the folder " + folder.string() + ": " + ec.message();
        return false;
    }
    std::vector<JournalEntry> journal;
    for (const Entry& entry : entries) {
        if (!DurableFile::stage(staged(entry.target), entry.text, error)) {
            discardStaged(entries);
            return false;
        }
        journal.push_back({entry.target.filename().string(), entry.backup.filename().string()});
    }
    // The commit point: once the journal is on disk, the start-up check completes the group.
    const fs::path journalPath = folder / kJournal;
    if (!DurableFile::write(journalPath, JsonMapper::toJson(journal), {}, error)) {
        discardStaged(entries);
        return false;
    }
    bool ok = true;
    for (const Entry& entry : entries) {
        std::string problem;
        if (!DurableFile::install(staged(entry.target), entry.target, entry.backup, problem)) {
            // Left for the start-up check, this text would later replace newer saves of the same
            // file; the in-memory records are still the truth and the next save writes them.
            DurableFile::remove(staged(entry.target), problem);
            if (!error.empty())
                error += "; ";
            error += problem;
            ok = false;
        }
    }
    DurableFile::syncFolder(folder);
    std::string problem;
    if (!DurableFile::remove(journalPath, problem))
        engine::Log::error(problem);
    // A journal that came back after a power cut could meet the ".new" files of a later group.
    DurableFile::syncFolder(folder);
    return ok;
}

void recover(const fs::path& folder)
{
    const fs::path journalPath = folder / kJournal;
    std::string text, error;
    DurableFile::ReadOutcome read = DurableFile::read(journalPath, text, error);
    if (read == DurableFile::ReadOutcome::Missing) {
        discardStrayStaged(folder);
        return;
    }
    std::vector<JournalEntry> journal;
    bool usable = read == DurableFile::ReadOutcome::Read && JsonMapper::fromJson(text, journal, error);
    for (const JournalEntry& entry : journal)
        usable = usable && isPlainName(entry.file) && (entry.backup.empty() || isPlainName(entry.backup));
    if (!usable) {
        // Written by rename, a journal is whole or absent; anything else was not written by a save.
        engine::Log::error(journalPath.string(), " is unusable (", error.empty() ? "a name outside the folder" : error,
                           "); the interrupted save is discarded");
        discardStrayStaged(folder);
    } else {
        for (const JournalEntry& entry : journal) {
            fs::path target = folder / entry.file;
            std::error_code ec;
            fs::file_status status = fs::symlink_status(staged(target), ec);
            if (!fs::exists(status))
                continue;
            std::string problem;
            if (!fs::is_regular_file(status)) {
                engine::Log::error(staged(target).string(), " is not an ordinary file; it is discarded");
                if (!DurableFile::remove(staged(target), problem))
                    engine::Log::error(problem);
                continue;
            }
            if (DurableFile::install(staged(target), target, entry.backup.empty() ? fs::path() : folder / entry.backup,
                                     problem))
                engine::Log::warning("completed the interrupted save of ", entry.file);
            else
                engine::Log::error(problem);
        }
        DurableFile::syncFolder(folder);
    }
    if (!DurableFile::remove(journalPath, error))
        engine::Log::error(error);
    DurableFile::syncFolder(folder);
}

} // namespace SaveGroup
