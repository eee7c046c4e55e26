// Things planted in the per-user folder where the game expects its own files: a FIFO under any
// name the saves or the session log use must never stop the game (opening one to read or write
// waits for the other end, forever), and the game goes on saving.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "game/Data/FocusHistory.h"
#include "game/Data/GameDataMgr.h"
#include "support/TempDataFolders.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDataFolders;

constexpr const char* kGoodMoney =
    R"({"money":1234,"moneyClickEarnings":60,"moneyEarnings":60,"focus":77,"focusEarnings":1,"key":2})";

// A start, a save of every file and a recorded session, in a child process that a hang would end
// by its alarm; the child's exit status (or the signal that ended it).
int StartSaveAndRecord()
{
    pid_t child = ::fork();
    if (child == 0) {
        ::alarm(20);
        GameDataMgr* data = GameDataMgr::Instance();
        data->SaveMoneyData();
        data->SaveMoneyDataFlushLater();
        data->FlushSaves();
        data->SaveFocusTimeData();
        data->SaveRoleDataList();
        data->SaveSceneDataList();
        data->SaveTeamDataList();
        FocusHistory::Instance()->BeginSession(60, 0);
        FocusHistory::Instance()->EndSession(FocusEnding::Completed);
        ::_exit(data->moneyData.money == 1234 ? 0 : 4);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(UnsafeFilesTest, AFifoUnderAnyNameOfTheSavesNeverStopsTheGame)
{
    std::vector<std::string> names = {"SaveGroup.journal", "FocusLog.jsonl"};
    for (const char* save : {"MoneyData", "FocusTimeData", "RoleDataList", "SceneDataList", "TeamDataList"})
        for (const char* suffix : {".json", ".json.bak", ".json.tmp", ".json.new", ".json.bak.tmp"})
            names.push_back(std::string(save) + suffix);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        TempDataFolders folders;
        for (const char* table : {"RoleInfo.json", "SceneInfo.json", "MonsterInfo.json"})
            fs::copy_file(fs::path(GROVE_SOURCE_DIR) / "assets" / table, folders.app() / table);
        TempDataFolders::writeFile(folders.user() / "MoneyData.json.bak", kGoodMoney);
        if (name != "MoneyData.json")
            TempDataFolders::writeFile(folders.user() / "MoneyData.json", kGoodMoney);
        if (name == "MoneyData.json.bak")
            fs::remove(folders.user() / name);
        ASSERT_EQ(::mkfifo((folders.user() / name).c_str(), 0644), 0);

        EXPECT_EQ(StartSaveAndRecord(), 0) << "0 is a start that saved; 128 + 14 one that hung";
        // The saves went on: each file is an ordinary file again.
        for (const char* save : {"MoneyData.json", "FocusTimeData.json", "SceneDataList.json"})
            EXPECT_TRUE(fs::is_regular_file(folders.user() / save)) << save;
    }
}

} // namespace
