// The file layer beneath the game data: finds a table or save file by name, turns its text into
// records with the JSON mapper, and writes records back crash-safely.
//
// Tables are read from the read-only application data folder (the per-user folder is the fallback
// when that read fails at once); save files live in the per-user data folder. Each save keeps the
// previous good generation as "<name>.json.bak". A save file that does not fit its record is never
// silently replaced: it is logged, moved aside as "<name>.json.corrupt-<time>", and the backup is
// used if it is good, else the defaults.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "game/Framework/Json/JsonMapper.h"
#include "game/Framework/Singleton/BaseManager.h"

/// The serializer a load or save uses; every file of the game uses Mapper.
enum class JsonType { Basic = 0, Mapper = 1 };

/// How a load went.
enum class LoadStatus {
    Loaded, // the file was read and fits its record
    Missing, // no file, or an empty one: the defaults
    FromBackup, // the file did not fit and was moved aside; the backup was used and put back
    Corrupt, // the file did not fit (nor did a backup): the defaults
};

/// A load's record and how it was obtained; `error` says what was wrong unless Loaded or Missing.
template <typename T> struct LoadResult {
    T data {};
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

    /// As LoadData, also telling how the load went.
    template <typename T>
    LoadResult<T> TryLoadData(const std::string& fileName, bool isInfo, JsonType type = JsonType::Mapper)
    {
        LoadResult<T> result;
        result.status = Load(fileName, isInfo, type, result.error, [&](std::string_view text, std::string& error) {
            result.data = T {};
            return JsonMapper::fromJson(text, result.data, error);
        });
        if (result.status == LoadStatus::Missing || result.status == LoadStatus::Corrupt)
            result.data = T {};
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

    /// The text of a table (`isInfo`) from the application data folder, falling back to the
    /// per-user folder when that read fails; of a save file from the per-user folder; "" if absent.
    std::string GetDataFromWebRequest(const std::string& fileName, bool isInfo);
    /// The text of `fileName` + ".json" from the application data folder if it is an ordinary
    /// file there, else from the per-user folder, else "".
    std::string GetDataFromFile(const std::string& fileName);

private:
    using Decode = std::function<bool(std::string_view text, std::string& error)>;

    JsonMgr() = default;

    LoadStatus Load(const std::string& fileName, bool isInfo, JsonType type, std::string& error, const Decode& decode);
    LoadStatus LoadSave(const std::string& fileName, std::string& error, const Decode& decode);
    bool IsProvided(JsonType type, const std::string& fileName);
    bool WriteSave(const std::string& fileName, std::string_view text);

    // Save files whose last write failed, with the reason: a failure that repeats every second
    // is logged once, and again only when the reason changes.
    std::unordered_map<std::string, std::string> m_failedSaves;
};
