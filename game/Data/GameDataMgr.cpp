#include "game/Data/GameDataMgr.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/Data/SaveLimits.h"
#include "game/Framework/Json/JsonMgr.h"

namespace {

// Loads a table, and gives what makes it unusable, or "".
template <typename T> std::string LoadTable(std::vector<T>& table, const std::string& fileName)
{
    LoadResult<std::vector<T>> loaded = JsonMgr::Instance()->TryLoadData<std::vector<T>>(fileName, true);
    // The data is taken over whatever the status, so the table holds what the loader returned even
    // when a problem is reported.
    table = std::move(loaded.data);
    switch (loaded.status) {
    case LoadStatus::Missing:
        return fileName + ".json: the configuration table is missing or empty in " +
               engine::Application::dataPath().string();
    case LoadStatus::Loaded:
        return {};
    default:
        return loaded.error;
    }
}

// Role and scene code index both the table and the saved list with a row's id.
template <typename T> std::string CheckRowIds(const std::vector<T>& table, const std::string& fileName)
{
    // Stops at the first mismatch: ids 0, 2, 1 report only row 1 with id 2. An empty table passes
    // here, so CheckTables tests for that itself.
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].id != int32_t(i))
            return fileName + ".json: row " + std::to_string(i) + " has id " + std::to_string(table[i].id) +
                   "; each row's id must be its position, counting from 0";
    return {};
}

// Entry k of a saved role or scene list is the game's copy of table row k, and a table with rows
// always gives a list with entries: anything else is damage, not progress.
template <typename T> JsonMgr::Check<std::vector<T>> RowCopies(size_t tableRows)
{
    return [tableRows](const std::vector<T>& list, std::string& error) {
        if (list.empty() && tableRows > 0) {
            error = "the list is empty, but the table has " + std::to_string(tableRows) + " rows";
            return false;
        }
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].id != int32_t(i)) {
                error = "[" + std::to_string(i) + "].id is " + std::to_string(list[i].id) + ", not its position";
                return false;
            }
        return true;
    };
}

// Holds a loaded record to its limits; a file that had to be mended is not kept as the backup.
template <typename T> void Limit(T& record, const std::string& fileName)
{
    if (SaveLimits::Clamp(record))
        JsonMgr::Instance()->KeepBackupOf(fileName);
}

} // namespace

GameDataMgr::GameDataMgr()
{
    JsonMgr* json = JsonMgr::Instance();
    ReportTable(LoadTable(monsterInfoLise, "MonsterInfo"));
    ReportTable(LoadTable(roleInfoLise, "RoleInfo"));
    ReportTable(LoadTable(sceneInfoLise, "SceneInfo"));
    // A purchase that a crash cut short is completed or undone before anything reads its files.
    json->FinishInterruptedGroup();
    moneyData = json->LoadData<MoneyData>("MoneyData", false);
    focusTimeData = json->LoadData<FocusTimeData>("FocusTimeData", false);
    roleDataList = json->TryLoadData<std::vector<RoleData>>("RoleDataList", false, JsonType::Mapper,
                                                            RowCopies<RoleData>(roleInfoLise.size()))
                       .data;
    sceneDataList = json->TryLoadData<std::vector<SceneData>>("SceneDataList", false, JsonType::Mapper,
                                                              RowCopies<SceneData>(sceneInfoLise.size()))
                        .data;
    teamDataList = json->LoadData<std::vector<TeamData>>("TeamDataList", false);
    Limit(moneyData, "MoneyData");
    Limit(focusTimeData, "FocusTimeData");
    Limit(roleDataList, "RoleDataList");
    Limit(sceneDataList, "SceneDataList");
    CheckTables();
}

void GameDataMgr::CheckTables()
{
    // A table that failed to load may be empty and pass the id check. The search for
    // "SceneInfo.json" in the gathered text then keeps a missing scene table from being reported a
    // second time as having no rows.
    ReportTable(CheckRowIds(roleInfoLise, "RoleInfo"));
    ReportTable(CheckRowIds(sceneInfoLise, "SceneInfo"));
    // Start-up unlocks the first scene and opens the current one; with no row there is none to open.
    if (sceneInfoLise.empty() && m_tablesError.find("SceneInfo.json") == std::string::npos)
        ReportTable("SceneInfo.json: the table has no rows; at least one cultivation scene is needed");
}

void GameDataMgr::ReportTable(const std::string& problem)
{
    if (problem.empty())
        return;
    engine::Log::error("configuration table unusable: ", problem);
    if (!m_tablesError.empty())
        m_tablesError += "\n";
    m_tablesError += problem;
}

void GameDataMgr::SaveMoneyData()
{
    JsonMgr::Instance()->SaveData(moneyData, "MoneyData");
}

void GameDataMgr::SaveMoneyDataFlushLater()
{
    JsonMgr::Instance()->SaveDataFlushLater(moneyData, "MoneyData");
}

void GameDataMgr::FlushSaves()
{
    JsonMgr::Instance()->FlushSaves();
}

void GameDataMgr::SaveFocusTimeData()
{
    JsonMgr::Instance()->SaveData(focusTimeData, "FocusTimeData");
}

// The whole list is written whichever entry changed; inside a SaveTransaction the write waits for
// the outermost one to end.
void GameDataMgr::SaveRoleDataList()
{
    JsonMgr::Instance()->SaveData(roleDataList, "RoleDataList");
}

void GameDataMgr::SaveSceneDataList()
{
    JsonMgr::Instance()->SaveData(sceneDataList, "SceneDataList");
}

void GameDataMgr::SaveTeamDataList()
{
    JsonMgr::Instance()->SaveData(teamDataList, "TeamDataList");
}
