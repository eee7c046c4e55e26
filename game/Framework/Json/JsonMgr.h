// The file layer beneath the game data: finds a table or save file by name, turns its text into
// records with the JSON mapper, and writes records back crash-safely.
//
// Tables are read from the read-only application data folder (the per-user folder is the fallback
// when that read fails at once); save files live in the per-user data folder. Each save keeps the
// previous good generation as "<name>.json.bak". A save file that does not fit its record is never
// silently replaced: it is logged, moved aside as "<name>.json.corrupt-<time>", and the backup is
// used if it is good, else the defaults. An empty or missing save file with a good backup counts as
// lost and is restored from it; without one it is a fresh start. A file found unusable is never
// kept as the backup.
//
// Between BeginGroup and the matching EndGroup, saves are collected instead of written, and the
// outermost EndGroup writes them as one crash-safe unit (see SaveGroup.h). A group that cannot be
// written (a full disk) stays in memory, and every later save of one of its files writes the whole
// group again, so its files never change apart.
//
// A file saved every second (the focus paid during a session) can leave the flush to disk for
// later: each text replaces the file at once, but the flush waits up to kFlushInterval or for
// FlushSaves, and meanwhile the backup holds the last flushed text. A power cut then loses at most
// those seconds, never the file: the loader finds the file damaged and takes the backup.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "game/Framework/Json/JsonMapper.h"
#include "game/Framework/Singleton/BaseManager.h"

/// The serializer a load or save uses; every file of the game uses Mapper.
enum class JsonType { Basic = 0, Mapper = 1 };

/// How a load went.
enum class LoadStatus {
    Loaded,     // the file was read and fits its record
    Missing,    // no file, or an empty one, and no good backup: the defaults
    FromBackup, // the file was missing or did not fit (a copy is kept aside); the backup was used and put back
    Corrupt,    // the file did not fit (nor did a backup): the defaults
};

/// A load's record and how it was obtained; `error` says what was wrong unless Loaded or Missing.
template <typename T> struct LoadResult {
    T data{};
    LoadStatus status = LoadStatus::Missing;
    std::string error;
};

class JsonMgr : public BaseManager<JsonMgr> {
    friend class BaseManager<JsonMgr>;

public:
    /// The file `fileName` (no extension) as a T: a table when `isInfo`, else a save file; the
    /// defaults of T when it is missing, empty or unusable.
    template <typename T> T LoadData(const std::string& fileName, bool isInfo, JsonType type = JsonType::Mapper)
    {
        return TryLoadData<T>(fileName, isInfo, type).data;
    }

    /// What makes a read record unusable although it parsed: false, with the reason in `error`.
    template <typename T> using Check = std::function<bool(const T& data, std::string& error)>;

    /// As LoadData, also telling how the load went. A save file whose records hold none of their
    /// members, or that fails `check`, is damaged like one that does not parse.
    template <typename T>
    LoadResult<T> TryLoadData(const std::string& fileName, bool isInfo, JsonType type = JsonType::Mapper,
                              const Check<T>& check = {})
    {
        LoadResult<T> result;
        const auto records = isInfo ? JsonMapper::Records::MayBeEmpty : JsonMapper::Records::HoldMembers;
        result.status = Load(fileName, isInfo, type, result.error, [&](std::string_view text, std::string& error) {
            result.data = T{};
            return JsonMapper::fromJson(text, result.data, error, 64, records) && (!check || check(result.data, error));
        });
        if (result.status == LoadStatus::Missing || result.status == LoadStatus::Corrupt)
            result.data = T{};
        return result;
    }

    /// Writes `data` to `fileName` + ".json" in the per-user data folder; false (logged) when it
    /// could not be written, in which case the old file is untouched.
    template <typename T> bool SaveData(const T& data, const std::string& fileName, JsonType type = JsonType::Mapper)
    {
        if (!IsProvided(type, fileName))
            return false;
        return WriteSave(fileName, JsonMapper::toJson(data));
    }

    /// Seconds a save made with SaveDataFlushLater may wait for its flush to disk.
    static constexpr double kFlushInterval = 10.0;

    /// As SaveData, for a file saved every second: the text replaces the file at once, so a killed
    /// process loses nothing, but its flush to disk waits until kFlushInterval has passed since
    /// the first save that was not flushed, or until FlushSaves.
    template <typename T> bool SaveDataFlushLater(const T& data, const std::string& fileName)
    {
        return WriteSave(fileName, JsonMapper::toJson(data), true);
    }
    /// Flushes to disk every save still waiting for it; false (logged) when a flush failed.
    bool FlushSaves();

    /// Starts collecting saves; groups nest, and only the outermost one writes.
    void BeginGroup();
    /// Ends a group; the outermost end writes every file saved since its BeginGroup as one unit
    /// (the last text saved of each file). False (logged) when the group could not be written; it
    /// is then written, whole, with the next save of any of its files.
    bool EndGroup();
    /// Finishes or discards a group of saves that a crash interrupted; run before loading saves.
    void FinishInterruptedGroup();
    /// The text of save `fileName` on disk is never to become its backup: loading had to mend
    /// what it read. The next good save of it lifts this.
    void KeepBackupOf(const std::string& fileName) { m_unusableOnDisk.insert(fileName); }
    /// A save has failed and not yet succeeded since: what the player is told about.
    bool SavesFailing() const { return !m_failedSaves.empty(); }

    /// The text of a table (`isInfo`) from the application data folder, falling back to the
    /// per-user folder when that read fails; of a save file from the per-user folder; "" if absent.
    std::string GetDataFromWebRequest(const std::string& fileName, bool isInfo);
    /// The text of `fileName` + ".json" from the application data folder if it is an ordinary
    /// file there, else from the per-user folder, else "".
    std::string GetDataFromFile(const std::string& fileName);

private:
    using Decode = std::function<bool(std::string_view text, std::string& error)>;
    // Save texts by file name, in the order first saved.
    using SaveList = std::vector<std::pair<std::string, std::string>>;

    JsonMgr() = default;

    LoadStatus Load(const std::string& fileName, bool isInfo, JsonType type, std::string& error, const Decode& decode);
    LoadStatus LoadSave(const std::string& fileName, std::string& error, const Decode& decode);
    // Writes the good `text` of the backup over a damaged or missing save `fileName`.
    void RestoreFromBackup(const std::string& fileName, std::string_view text);
    bool IsProvided(JsonType type, const std::string& fileName);
    bool WriteSave(const std::string& fileName, std::string_view text, bool flushLater = false);
    // Sets the text of `fileName` in `saves`, adding it when missing.
    static void Collect(SaveList& saves, const std::string& fileName, std::string_view text);
    // Writes `group`, with any group that has not landed yet, as one unit; false (logged) when it
    // could not, and then it waits for the next save of one of its files.
    bool WriteGroup(SaveList group);
    // Writes a save and flushes it; false (with `error`) when it could not be written.
    bool WriteFlushed(const std::string& fileName, std::string_view text, std::string& error);
    // Writes a save whose flush may wait; false (with `error`) when it could not be written.
    bool WriteUnflushed(const std::string& fileName, std::string_view text, std::string& error);
    // Logs a failed save once per reason, or that saving `fileName` works again.
    void ReportSave(const std::string& fileName, bool ok, const std::string& error);
    // The backup a new save of `fileName` keeps: none while the file on disk is known unusable.
    std::filesystem::path BackupFor(const std::string& fileName) const;

    // Save files whose last write failed, with the reason: a failure that repeats every second
    // is logged once, and again only when the reason changes.
    std::unordered_map<std::string, std::string> m_failedSaves;
    // Save files whose text on disk was found unusable and is still there: never rotated into
    // the backup, which holds the last good text.
    std::unordered_set<std::string> m_unusableOnDisk;
    // Save files written without a flush, with the real time of the first such write: the backup
    // of each holds its last flushed text until the file is flushed again.
    std::unordered_map<std::string, double> m_unflushedSince;
    // The open group's depth and its collected saves.
    int m_groupDepth = 0;
    SaveList m_group;
    // A group whose write failed, with the latest text of each of its files: written again, whole,
    // with the next save of any of them.
    SaveList m_unlanded;
};
