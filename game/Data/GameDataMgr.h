// Owner of the configuration tables and of the saved progress for the whole process. Its first use
// loads the three tables and the five save files; callers change the records in place and call the
// matching save operation at once.
#pragma once

#include <string>
#include <vector>

#include "game/Data/FocusTimeData.h"
#include "game/Data/MoneyData.h"
#include "game/Data/MonsterInfo.h"
#include "game/Data/RoleData.h"
#include "game/Data/RoleInfo.h"
#include "game/Data/SceneData.h"
#include "game/Data/SceneInfo.h"
#include "game/Data/TeamData.h"
#include "game/Framework/Singleton/BaseManager.h"

class GameDataMgr : public BaseManager<GameDataMgr> {
    friend class BaseManager<GameDataMgr>;

public:
    /// Monster table; monster n of a spawn point is row n - 1.
    std::vector<MonsterInfo> monsterInfoLise;
    /// Role table; row k has id k.
    std::vector<RoleInfo> roleInfoLise;
    /// Cultivation scene table; row k has id k.
    std::vector<SceneInfo> sceneInfoLise;
    /// Saved currencies.
    MoneyData moneyData;
    /// Saved settings.
    FocusTimeData focusTimeData;
    /// Saved team, in team order.
    std::vector<TeamData> teamDataList;
    /// Saved role progress, entry k for role table row k.
    std::vector<RoleData> roleDataList;
    /// Saved scene progress, entry k for scene table row k.
    std::vector<SceneData> sceneDataList;

    /// Writes `moneyData` to MoneyData.json.
    void SaveMoneyData();
    /// Writes `moneyData` to MoneyData.json for a payment made every second: at once for every
    /// reader, flushed to disk within JsonMgr::kFlushInterval or at the next FlushSaves.
    void SaveMoneyDataFlushLater();
    /// Flushes to disk every save still waiting for it: at each turn of a focus session.
    void FlushSaves();
    /// Writes `focusTimeData` to FocusTimeData.json.
    void SaveFocusTimeData();
    /// Writes `roleDataList` to RoleDataList.json.
    void SaveRoleDataList();
    /// Writes `sceneDataList` to SceneDataList.json.
    void SaveSceneDataList();
    /// Writes `teamDataList` to TeamDataList.json.
    void SaveTeamDataList();

    /// Empty when the configuration tables are usable; otherwise why not, naming each file. The
    /// game cannot run without its tables, so start-up checks this and stops.
    const std::string& tablesError() const { return m_tablesError; }

private:
    GameDataMgr();

    void CheckTables();
    void ReportTable(const std::string& problem);

    std::string m_tablesError;
};
