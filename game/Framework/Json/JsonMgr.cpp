#include "game/Framework/Json/JsonMgr.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/os/DurableFile.h"
#include "game/Framework/Json/SaveGroup.h"

using engine::Application;
using engine::Log;
namespace fs = std::filesystem;

namespace {

fs::path savePath(const std::string& fileName)
{
    return Application::persistentDataPath() / (fileName + ".json");
}

fs::path backupPath(const std::string& fileName)
{
    return Application::persistentDataPath() / (fileName + ".json.bak");
}

} // namespace

// Only a successful read of the table ends the search; a missing or unreadable one falls through
// to the per-user folder. A table that reads as empty is returned as "" without the fallback.
std::string JsonMgr::GetDataFromWebRequest(const std::string& fileName, bool isInfo)
{
    std::string text, error;
    if (isInfo && DurableFile::read(Application::dataPath() / (fileName + ".json"), text, error) ==
                      DurableFile::ReadOutcome::Read)
        return text;
    DurableFile::read(savePath(fileName), text, error);
    return text;
}

// Chooses by existence, not by the result of the read: a table that is present but unreadable
// gives "", and the per-user file is not tried.
std::string JsonMgr::GetDataFromFile(const std::string& fileName)
{
    std::string text, error;
    fs::path table = Application::dataPath() / (fileName + ".json");
    std::error_code ec;
    // With the error code passed in, a path that cannot be examined counts as no table instead of
    // throwing.
    if (fs::is_regular_file(table, ec)) {
        DurableFile::read(table, text, error);
        return text;
    }
    DurableFile::read(savePath(fileName), text, error);
    return text;
}

bool JsonMgr::IsProvided(JsonType type, const std::string& fileName)
{
    GROVE_CHECK_OR_RETURN(type == JsonType::Mapper, false, fileName, ".json: JSON serializer ", static_cast<int>(type),
                          " is not provided; every table and save file uses JsonType::Mapper");
    return true;
}

LoadStatus JsonMgr::Load(const std::string& fileName, bool isInfo, JsonType type, std::string& error,
                         const Decode& decode)
{
    if (!IsProvided(type, fileName)) {
        // Reported as Corrupt, yet no file has been touched, moved or marked.
        error = fileName + ".json: unsupported serializer";
        return LoadStatus::Corrupt;
    }
    // Only saves have a backup and get moved aside; a table that does not fit is just reported.
    if (!isInfo)
        return LoadSave(fileName, error, decode);

    std::string text = GetDataFromWebRequest(fileName, true);
    if (text.empty())
        return LoadStatus::Missing;
    if (decode(text, error))
        return LoadStatus::Loaded;
    // Puts the file in front of the mapper's path, as in "shop.json: money: expected ...".
    error = fileName + ".json: " + error;
    return LoadStatus::Corrupt;
}

LoadStatus JsonMgr::LoadSave(const std::string& fileName, std::string& error, const Decode& decode)
{
    fs::path path = savePath(fileName);
    std::string text, problem;
    bool missing = false, empty = false;
    switch (DurableFile::read(path, text, problem)) {
    case DurableFile::ReadOutcome::Missing:
        missing = true;
        problem = "the file is missing";
        break;
    case DurableFile::ReadOutcome::Failed:
        break;
    case DurableFile::ReadOutcome::Read:
        if (text.empty()) {
            empty = true;
            problem = "the file is empty";
        } else if (decode(text, problem)) {
            m_unusableOnDisk.erase(fileName);
            return LoadStatus::Loaded;
        }
        break;
    }

    fs::path backup = backupPath(fileName);
    std::string backupText, backupProblem;
    DurableFile::ReadOutcome backupRead = DurableFile::read(backup, backupText, backupProblem);
    bool backupGood = false;
    if (backupRead == DurableFile::ReadOutcome::Missing)
        backupProblem = "there is none";
    else if (backupRead == DurableFile::ReadOutcome::Read && backupText.empty())
        backupProblem = "it is empty";
    else if (backupRead == DurableFile::ReadOutcome::Read)
        backupGood = decode(backupText, backupProblem);

    // No file, or an empty one, with nothing to restore is a fresh start; an empty file stays
    // where it is but is never kept as the backup.
    if ((missing || empty) && !backupGood) {
        if (empty)
            m_unusableOnDisk.insert(fileName);
        else
            m_unusableOnDisk.erase(fileName);
        return LoadStatus::Missing;
    }

    error = path.string() + ": " + problem;
    if (!backupGood) {
        std::string moveError;
        fs::path aside = DurableFile::setAside(path, moveError);
        if (aside.empty()) {
            m_unusableOnDisk.insert(fileName);
            Log::error("save file ", error, "; ", moveError, ", so it stays in place");
        } else {
            m_unusableOnDisk.erase(fileName);
            Log::error("save file ", error, "; kept as ", aside.filename().string());
        }
        Log::error(fileName, ".json: no usable backup (", backupProblem, "); starting from the defaults");
        return LoadStatus::Corrupt;
    }

    // A file lost beside a good backup (a crash while an earlier repair ran, a dangling link) is
    // restored, never started afresh: the next save would make the defaults the backup.
    if (missing) {
        Log::error("save file ", error, "; restoring the previous good save from ", backup.filename().string());
        RestoreFromBackup(fileName, backupText);
        return LoadStatus::FromBackup;
    }
    // A copy of the damaged file is kept before the good text replaces it, so the file is never
    // missing, whenever the process dies.
    std::string keepError;
    fs::path aside = DurableFile::keepAside(path, keepError);
    if (aside.empty()) {
        m_unusableOnDisk.insert(fileName);
        Log::error("save file ", error, "; ", keepError, ", so it stays in place");
    } else {
        Log::error("save file ", error, "; kept as ", aside.filename().string());
    }
    Log::warning(fileName, ".json: using the previous good save from ", backup.filename().string());
    // Put it back at once so that the next start finds it even if nothing is saved before then.
    if (!aside.empty())
        RestoreFromBackup(fileName, backupText);
    return LoadStatus::FromBackup;
}

void JsonMgr::RestoreFromBackup(const std::string& fileName, std::string_view text)
{
    std::string error;
    // The backup already holds this text; the file it replaces is damaged or absent.
    bool ok = DurableFile::write(savePath(fileName), text, {}, error);
    if (ok)
        m_unusableOnDisk.erase(fileName);
    else
        m_unusableOnDisk.insert(fileName);
    ReportSave(fileName, ok, error);
}

fs::path JsonMgr::BackupFor(const std::string& fileName) const
{
    // An empty path tells the write to keep no backup, which leaves the existing one alone.
    return m_unusableOnDisk.contains(fileName) ? fs::path() : backupPath(fileName);
}

void JsonMgr::Collect(SaveList& saves, const std::string& fileName, std::string_view text)
{
    auto collected =
        std::find_if(saves.begin(), saves.end(), [&](const auto& entry) { return entry.first == fileName; });
    if (collected == saves.end())
        saves.emplace_back(fileName, std::string(text));
    else
        collected->second = text;
}

bool JsonMgr::WriteSave(const std::string& fileName, std::string_view text, bool flushLater)
{
    if (m_groupDepth > 0) {
        Collect(m_group, fileName, text);
        return true;
    }
    // A file of a group that has not landed is only ever written with the rest of it: alone, it
    // would put a price on disk without the goods.
    auto unlanded =
        std::find_if(m_unlanded.begin(), m_unlanded.end(), [&](const auto& entry) { return entry.first == fileName; });
    if (unlanded != m_unlanded.end()) {
        unlanded->second = text;
        return WriteGroup({});
    }
    std::string error;
    bool ok = flushLater ? WriteUnflushed(fileName, text, error) : WriteFlushed(fileName, text, error);
    ReportSave(fileName, ok, error);
    return ok;
}

bool JsonMgr::WriteFlushed(const std::string& fileName, std::string_view text, std::string& error)
{
    if (!DurableFile::write(savePath(fileName), text, BackupFor(fileName), error))
        return false;
    // Cleared only after success: the file now holds good, flushed text, so it may become the next
    // backup.
    m_unusableOnDisk.erase(fileName);
    m_unflushedSince.erase(fileName);
    return true;
}

bool JsonMgr::WriteUnflushed(const std::string& fileName, std::string_view text, std::string& error)
{
    const double now = engine::Time::realtimeSinceStartup();
    auto waiting = m_unflushedSince.find(fileName);
    if (waiting == m_unflushedSince.end()) {
        // Unflushed texts may replace the file only once its current, flushed text is the backup.
        fs::path backup = BackupFor(fileName);
        std::string problem;
        // An empty `backup` means the file on disk is known unusable. It then skips keepBackup,
        // leaves `problem` empty and saves flushed without a warning.
        if (backup.empty() || !DurableFile::keepBackup(savePath(fileName), backup, problem)) {
            if (!problem.empty())
                Log::warning("cannot keep the previous ", fileName, ".json: ", problem, "; saving it flushed");
            return WriteFlushed(fileName, text, error);
        }
        if (!DurableFile::writeUnflushed(savePath(fileName), text, error))
            return false;
        // Recorded only after the write succeeded, so after a failure the next save goes through
        // the backup step again.
        m_unflushedSince.emplace(fileName, now);
        return true;
    }
    // The time is that of the first unflushed save and later saves do not move it, so a steady
    // stream still gets flushed. With a first save at 100 s, those up to 109 s wait and the one at
    // 110 s is flushed.
    if (now - waiting->second >= kFlushInterval) {
        // Flushed without touching the backup, which holds the text from before the unflushed ones.
        if (!DurableFile::write(savePath(fileName), text, {}, error))
            return false;
        // With the entry gone, the next unflushed save starts a new round and makes this flushed
        // text the backup.
        m_unflushedSince.erase(waiting);
        return true;
    }
    return DurableFile::writeUnflushed(savePath(fileName), text, error);
}

bool JsonMgr::FlushSaves()
{
    bool ok = true;
    for (auto waiting = m_unflushedSince.begin(); waiting != m_unflushedSince.end();) {
        std::string error;
        if (DurableFile::flush(savePath(waiting->first), error)) {
            waiting = m_unflushedSince.erase(waiting);
            continue;
        }
        // A failed file keeps its entry for a later attempt, and the loop goes on to the others.
        Log::error("cannot flush ", waiting->first, ".json to disk: ", error);
        ok = false;
        ++waiting;
    }
    return ok;
}

void JsonMgr::ReportSave(const std::string& fileName, bool ok, const std::string& error)
{
    if (ok) {
        // erase() returns 1 only if the file had been failing, so ordinary successes log nothing.
        if (m_failedSaves.erase(fileName))
            Log::info("saving ", fileName, ".json works again");
        return;
    }
    auto [entry, first] = m_failedSaves.try_emplace(fileName, error);
    // A failure repeated with the same text is logged once; a different reason is stored and
    // logged again.
    if (first || entry->second != error) {
        entry->second = error;
        Log::error("cannot save ", fileName, ".json (the previous file is kept): ", error);
    }
}

void JsonMgr::BeginGroup()
{
    ++m_groupDepth;
}

bool JsonMgr::EndGroup()
{
    GROVE_ASSERT(m_groupDepth > 0, "JsonMgr::EndGroup without BeginGroup");
    if (--m_groupDepth > 0)
        return true;
    SaveList group = std::move(m_group);
    m_group.clear();
    return WriteGroup(std::move(group));
}

bool JsonMgr::WriteGroup(SaveList group)
{
    // A group that could not be written (a full disk) is carried by each later group and each
    // later save of its files until it lands, so its files only ever change together.
    if (!m_unlanded.empty()) {
        SaveList carried = std::move(m_unlanded);
        m_unlanded.clear();
        for (auto& [fileName, text] : group)
            Collect(carried, fileName, text);
        group = std::move(carried);
    }
    // One file is already replaced atomically by itself; the journal is for two or more.
    if (group.size() <= 1)
        return group.empty() || WriteSave(group[0].first, group[0].second);

    std::vector<SaveGroup::Entry> entries;
    for (const auto& [fileName, text] : group)
        entries.push_back({savePath(fileName), BackupFor(fileName), text});
    std::string error;
    bool ok = SaveGroup::commit(Application::persistentDataPath(), entries, error);
    for (const auto& entry : group) {
        if (ok) {
            m_unusableOnDisk.erase(entry.first);
            m_unflushedSince.erase(entry.first);
        }
        ReportSave(entry.first, ok, error);
    }
    if (!ok)
        m_unlanded = std::move(group);
    return ok;
}

void JsonMgr::FinishInterruptedGroup()
{
    // Uses the same folder that EndGroup passes to commit. Loading before this could read a group
    // of which only some files had been replaced.
    SaveGroup::recover(Application::persistentDataPath());
}
