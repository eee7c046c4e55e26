// Damaged and hand-edited save files, each met by a fresh start of the data owner: what the game
// then holds, and that every repair was logged.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "game/Data/GameDataMgr.h"
#include "game/Framework/Json/JsonMapper.h"
#include "support/LogCapture.h"
#include "support/TempDataFolders.h"

namespace {

namespace fs = std::filesystem;
using testsupport::LogCapture;
using testsupport::TempDataFolders;

struct Case {
    const char* what;
    std::map<std::string, std::string> files;
    // Members the start must hold, e.g. {"MoneyData":{"money":0}}; lists by index.
    const char* expected;
    // Whether the start had to say something about the files.
    bool logged;
    // A save file that is a link to nowhere.
    const char* danglingLink = nullptr;
};

// The records a fresh GameDataMgr holds, and how many warnings and errors it logged, read in a
// child process so that each case is a first start.
nlohmann::json StartAndReport()
{
    // Carries the child's report back, since memory changed after the fork is not shared with the
    // parent.
    int pipeEnds[2];
    EXPECT_EQ(::pipe(pipeEnds), 0);
    // The data owner is a process-wide instance that loads once. The parent never creates it, so
    // each child forked here makes its own from the files of the moment.
    pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        // Must exist before the first use of the instance, which loads the files, or the messages
        // about repairs would not be counted.
        LogCapture log;
        GameDataMgr* data = GameDataMgr::Instance();
        // The report is put together as text from the game's own serialised records, keyed by the
        // names used in the expectations.
        std::string report =
            R"({"MoneyData":)" + JsonMapper::toJson(data->moneyData) + R"(,"FocusTimeData":)" +
            JsonMapper::toJson(data->focusTimeData) + R"(,"SceneDataList":)" + JsonMapper::toJson(data->sceneDataList) +
            R"(,"RoleDataList":)" + JsonMapper::toJson(data->roleDataList) + R"(,"logged":)" +
            std::to_string(log.count(engine::LogLevel::Warning) + log.count(engine::LogLevel::Error)) + "}";
        // Leaves through _exit, so that the child neither goes on with the test run nor runs the
        // exit handlers and flushes the buffers it inherited. A short write becomes exit status 1.
        ssize_t written = ::write(pipeEnds[1], report.data(), report.size());
        ::_exit(written == ssize_t(report.size()) ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::string report;
    char buffer[4096];
    // Reading ends when no write end is left open, which is why the parent closes its own first.
    // It also has to come before the wait: a report larger than the pipe's buffer would block the
    // child in its write while the parent waited for it to exit.
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, size_t(got));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // With exceptions off, broken text gives a discarded value, which the caller checks for.
    return nlohmann::json::parse(report, nullptr, false);
}

// Every member named in `expected` has that value in `found`.
void ExpectMembers(const nlohmann::json& expected, const nlohmann::json& found, const std::string& path)
{
    // A plain value ends the descent. The path has grown on the way down, for example to
    // .MoneyData.money, and names the member in a failure.
    if (!expected.is_object() && !expected.is_array()) {
        EXPECT_EQ(found, expected) << path;
        return;
    }
    if (expected.is_array()) {
        // The found list may be longer, so a case can state just the leading records. A failed
        // assertion leaves this call alone, and the callers go on with the other members.
        ASSERT_TRUE(found.is_array() && found.size() >= expected.size()) << path << ": " << found.dump();
        for (size_t i = 0; i < expected.size(); ++i)
            ExpectMembers(expected[i], found[i], path + "[" + std::to_string(i) + "]");
        return;
    }
    for (const auto& [name, value] : expected.items()) {
        ASSERT_TRUE(found.contains(name)) << path << "." << name;
        ExpectMembers(value, found[name], path + "." + name);
    }
}

TEST(DamagedSavesTest, AStartHoldsWhatThePanelsCouldHaveWrittenAndSaysWhatItRepaired)
{
    const std::string goodMoney = R"({"money":1234,"focus":77,"key":2})";
    const std::vector<Case> cases = {
        {"no files at all",
         {},
         R"({"MoneyData":{"money":10000,"focus":10000,"key":1},"FocusTimeData":{"focusTime":1500}})",
         false},
        {"empty money file, no backup", {{"MoneyData.json", ""}}, R"({"MoneyData":{"money":10000,"key":1}})", false},
        {"empty money file, good backup",
         {{"MoneyData.json", ""}, {"MoneyData.json.bak", goodMoney}},
         R"({"MoneyData":{"money":1234,"focus":77,"key":2}})",
         true},
        {"empty settings file, good backup",
         {{"FocusTimeData.json", ""}, {"FocusTimeData.json.bak", R"({"focusTime":120,"autoFocus":true})"}},
         R"({"FocusTimeData":{"focusTime":120,"autoFocus":true}})",
         true},
        {"empty scene list, good backup",
         {{"SceneDataList.json", ""}, {"SceneDataList.json.bak", R"([{"id":0,"nowNum":4,"isUnlock":true}])"}},
         R"({"SceneDataList":[{"nowNum":4,"isUnlock":true}]})",
         true},
        {"empty role list, good backup",
         {{"RoleDataList.json", ""}, {"RoleDataList.json.bak", R"([{"id":0,"nowLevel":9}])"}},
         R"({"RoleDataList":[{"nowLevel":9}]})",
         true},
        {"missing money file, good backup",
         {{"MoneyData.json.bak", goodMoney}},
         R"({"MoneyData":{"money":1234,"focus":77,"key":2}})",
         true},
        {"missing role list, good backup",
         {{"RoleDataList.json.bak", R"([{"id":0,"nowLevel":9}])"}},
         R"({"RoleDataList":[{"nowLevel":9}]})",
         true},
        {"money file linking nowhere, good backup",
         {{"MoneyData.json.bak", goodMoney}},
         R"({"MoneyData":{"money":1234,"focus":77,"key":2}})",
         true,
         "MoneyData.json"},
        {"money record with no data, good backup",
         {{"MoneyData.json", "{}"}, {"MoneyData.json.bak", goodMoney}},
         R"({"MoneyData":{"money":1234,"focus":77,"key":2}})",
         true},
        {"money list instead of a record, good backup",
         {{"MoneyData.json", "[]"}, {"MoneyData.json.bak", goodMoney}},
         R"({"MoneyData":{"money":1234,"focus":77,"key":2}})",
         true},
        {"settings record with no data, good backup",
         {{"FocusTimeData.json", "{}"}, {"FocusTimeData.json.bak", R"({"focusTime":120,"autoFocus":true})"}},
         R"({"FocusTimeData":{"focusTime":120,"autoFocus":true}})",
         true},
        {"empty role list, good backup",
         {{"RoleDataList.json", "[]"}, {"RoleDataList.json.bak", R"([{"id":0,"nowLevel":9}])"}},
         R"({"RoleDataList":[{"nowLevel":9}]})",
         true},
        {"role entries with no data, good backup",
         {{"RoleDataList.json", "[{},{},{}]"}, {"RoleDataList.json.bak", R"([{"id":0,"nowLevel":9}])"}},
         R"({"RoleDataList":[{"nowLevel":9}]})",
         true},
        {"scene entries out of place, good backup",
         {{"SceneDataList.json", R"([{"id":0,"nowNum":1},{"id":0,"nowNum":1}])"},
          {"SceneDataList.json.bak", R"([{"id":0,"nowNum":4,"isUnlock":true}])"}},
         R"({"SceneDataList":[{"nowNum":4,"isUnlock":true}]})",
         true},
        {"empty file, empty backup",
         {{"MoneyData.json", ""}, {"MoneyData.json.bak", ""}},
         R"({"MoneyData":{"money":10000}})",
         false},
        {"negative currencies",
         {{"MoneyData.json",
           R"({"money":-5,"moneyClickEarnings":-60,"moneyEarnings":-1,"focus":-2147483648,"focusEarnings":-1,"key":-3})"}},
         R"({"MoneyData":{"money":0,"moneyClickEarnings":0,"moneyEarnings":0,"focus":0,"focusEarnings":0,"key":0}})",
         true},
        {"currencies at the top of their range",
         {{"MoneyData.json", R"({"money":9223372036854775807,"focus":2147483647,"key":2147483647})"}},
         R"({"MoneyData":{"money":9223372036854775807,"focus":2147483647,"key":2147483647}})",
         false},
        {"lengths below a minute and above a day",
         {{"FocusTimeData.json", R"({"focusTime":-2147483648,"restTime":2592000})"}},
         R"({"FocusTimeData":{"focusTime":60,"restTime":86400}})",
         true},
        {"lengths just inside the range",
         {{"FocusTimeData.json", R"({"focusTime":60,"restTime":86400})"}},
         R"({"FocusTimeData":{"focusTime":60,"restTime":86400}})",
         false},
        {"length one second short",
         {{"FocusTimeData.json", R"({"focusTime":59,"restTime":86401})"}},
         R"({"FocusTimeData":{"focusTime":60,"restTime":86400}})",
         true},
        {"levels and upgrade prices below what an upgrade makes",
         {{"RoleDataList.json", R"([{"id":0,"nowLevel":-4,"nowExp":-1000000},{"id":1,"nowLevel":3,"nowExp":900}])"}},
         R"({"RoleDataList":[{"nowLevel":1,"nowExp":0},{"nowLevel":3,"nowExp":900}]})",
         true},
        {"negative items bought",
         {{"SceneDataList.json", R"([{"id":0,"nowNum":-3,"moneyRate":-2,"isUnlock":true},{"id":1,"nowNum":2}])"}},
         R"({"SceneDataList":[{"nowNum":0,"moneyRate":0},{"nowNum":2,"moneyRate":1}]})",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDataFolders folders;
        for (const char* table : {"RoleInfo.json", "SceneInfo.json", "MonsterInfo.json"})
            fs::copy_file(fs::path(GROVE_SOURCE_DIR) / "assets" / table, folders.app() / table);
        for (const auto& [name, text] : c.files)
            TempDataFolders::writeFile(folders.user() / name, text);
        if (c.danglingLink)
            fs::create_symlink(folders.root() / "nowhere", folders.user() / c.danglingLink);

        nlohmann::json found = StartAndReport();
        ASSERT_FALSE(found.is_discarded());
        ExpectMembers(nlohmann::json::parse(c.expected), found, "");
        EXPECT_EQ(found["logged"].get<int>() > 0, c.logged) << found["logged"];
    }
}

// A file that loading had to mend holds what was read, not what the game holds: it must not
// replace the good backup at the next save.
TEST(DamagedSavesTest, AFileMendedAtLoadingNeverBecomesTheBackup)
{
    TempDataFolders folders;
    for (const char* table : {"RoleInfo.json", "SceneInfo.json", "MonsterInfo.json"})
        fs::copy_file(fs::path(GROVE_SOURCE_DIR) / "assets" / table, folders.app() / table);
    const std::string good = R"({"money":1234,"focus":77,"key":2})";
    TempDataFolders::writeFile(folders.user() / "MoneyData.json", R"({"money":-5,"focus":77,"key":2})");
    TempDataFolders::writeFile(folders.user() / "MoneyData.json.bak", good);

    GameDataMgr* data = GameDataMgr::Instance();
    EXPECT_EQ(data->moneyData.money, 0);
    data->SaveMoneyData();
    EXPECT_EQ(TempDataFolders::readFile(folders.user() / "MoneyData.json.bak"), good);
    // Once the mended values are saved, that file is good and may become the backup.
    data->moneyData.money = 5;
    data->SaveMoneyData();
    EXPECT_NE(TempDataFolders::readFile(folders.user() / "MoneyData.json.bak").find(R"("money":0,)"),
              std::string::npos);
}

} // namespace
