#include "game/Framework/Json/JsonMgr.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/Framework/Json/DurableFile.h"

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

std::string JsonMgr::GetDataFromWebRequest(const std::string& fileName, bool isInfo)
{
    std::string text, error;
    if (isInfo
        && DurableFile::read(Application::dataPath() / (fileName + ".json"), text, error)
            == DurableFile::ReadOutcome::Read)
        return text;
    DurableFile::read(savePath(fileName), text, error);
    return text;
}

std::string JsonMgr::GetDataFromFile(const std::string& fileName)
{
    std::string text, error;
    fs::path table = Application::dataPath() / (fileName + ".json");
    std::error_code ec;
    if (fs::is_regular_file(table, ec)) {
        DurableFile::read(table, text, error);
        return text;
    }
    DurableFile::read(savePath(fileName), text, error);
    return text;
}

bool JsonMgr::IsProvided(JsonType type, const std::string& fileName)
{
    if (type == JsonType::Mapper)
        return true;
    Log::error(fileName, ".json: JSON serializer ", static_cast<int>(type),
        " is not provided; every table and save file uses JsonType::Mapper");
    return false;
}

LoadStatus JsonMgr::Load(
    const std::string& fileName, bool isInfo, JsonType type, std::string& error, const Decode& decode)
{
    if (!IsProvided(type, fileName)) {
        error = fileName + ".json: unsupported serializer";
        return LoadStatus::Corrupt;
    }
    if (!isInfo)
        return LoadSave(fileName, error, decode);

    std::string text = GetDataFromWebRequest(fileName, true);
    if (text.empty())
        return LoadStatus::Missing;
    if (decode(text, error))
        return LoadStatus::Loaded;
    error = fileName + ".json: " + error;
    return LoadStatus::Corrupt;
}

LoadStatus JsonMgr::LoadSave(const std::string& fileName, std::string& error, const Decode& decode)
{
    fs::path path = savePath(fileName);
    std::string text, problem;
    switch (DurableFile::read(path, text, problem)) {
    case DurableFile::ReadOutcome::Missing:
        return LoadStatus::Missing;
    case DurableFile::ReadOutcome::Failed:
        break;
    case DurableFile::ReadOutcome::Read:
        if (text.empty())
            return LoadStatus::Missing;
        if (decode(text, problem))
            return LoadStatus::Loaded;
        break;
    }
    error = path.string() + ": " + problem;

    std::string moveError;
    fs::path aside = DurableFile::setAside(path, moveError);
    if (aside.empty())
        Log::error("save file ", error, "; ", moveError, ", so it stays in place");
    else
        Log::error("save file ", error, "; kept as ", aside.filename().string());

    fs::path backup = backupPath(fileName);
    std::string backupText, backupProblem;
    DurableFile::ReadOutcome backupRead = DurableFile::read(backup, backupText, backupProblem);
    if (backupRead == DurableFile::ReadOutcome::Missing)
        backupProblem = "there is none";
    else if (backupRead == DurableFile::ReadOutcome::Read && backupText.empty())
        backupProblem = "it is empty";
    else if (backupRead == DurableFile::ReadOutcome::Read && decode(backupText, backupProblem)) {
        Log::warning(fileName, ".json: using the previous good save from ", backup.filename().string());
        // Put it back at once so that the next start finds it even if nothing is saved before then.
        if (!aside.empty())
            WriteSave(fileName, backupText);
        return LoadStatus::FromBackup;
    }
    Log::error(fileName, ".json: no usable backup (", backupProblem, "); starting from the defaults");
    return LoadStatus::Corrupt;
}

bool JsonMgr::WriteSave(const std::string& fileName, std::string_view text)
{
    std::string error;
    if (DurableFile::write(savePath(fileName), text, backupPath(fileName), error)) {
        if (m_failedSaves.erase(fileName))
            Log::info("saving ", fileName, ".json works again");
        return true;
    }
    auto [entry, first] = m_failedSaves.try_emplace(fileName, error);
    if (first || entry->second != error) {
        entry->second = error;
        Log::error("cannot save ", fileName, ".json (the previous file is kept): ", error);
    }
    return false;
}
