// GameDataMgr is a process-wide singleton: every case builds it once, in its own process.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/Data/GameDataMgr.h"
#include "game/Framework/Json/JsonMgr.h"
#include "support/LogCapture.h"
#include "support/TempDataFolders.h"

namespace {

namespace fs = std::filesystem;
using testsupport::LogCapture;
using testsupport::TempDataFolders;

// Row 2 is the worked example of the stat formula.
constexpr const char* kRoleTable = R"([
  {"id": 0, "name": "剑士", "icon": "Icon_A", "prefab": "SaberA", "level": 1, "roundSpeed": 10, "atk": 12, "atkOffset": 1,
   "def": 8, "hp": 120, "exp": 400, "addAtk": 3, "addDef": 2, "addHp": 20, "addExp": 200},
  {"id": 1, "name": "法师", "icon": "Icon_B", "prefab": "FlameB", "level": 1, "roundSpeed": 8, "atk": 16, "atkOffset": 2,
   "def": 4, "hp": 80, "exp": 400, "addAtk": 4, "addDef": 1, "addHp": 12, "addExp": 200},
  {"id": 2, "name": "骑士", "icon": "Icon_C", "prefab": "SaberC", "level": 1, "roundSpeed": 8, "atk": 10, "atkOffset": 1,
   "def": 5, "hp": 100, "exp": 50, "addAtk": 3, "addDef": 1, "addHp": 20, "addExp": 25}
])";
// Ids equal the row index, counted from 0. The names are not ASCII, which lets the save test below
// check how such text is escaped.
constexpr const char* kSceneTable = R"([
  {"id": 0, "name": "草原", "nameScene": "CultivateScene1", "money": 20, "focus": 500, "unlockKey": 0},
  {"id": 1, "name": "竹林", "nameScene": "CultivateScene2", "money": 50, "focus": 1200, "unlockKey": 1}
])";
// Monster ids count from 1, so id 1 sits in row 0, unlike roles and scenes.
constexpr const char* kMonsterTable = R"([{"id": 1, "res": "Monster/Slime", "animator": "Slime", "atk": 4,
  "moveSpeed": 2, "roundSpeed": 6, "hp": 200, "atkOffset": 2.0}])";

// Gives each case empty folders of its own. Nothing here builds GameDataMgr, so a case can first
// lay out tables and saves and then call Instance(), which loads them.
class GameDataMgrTest : public ::testing::Test {
protected:
    // Every table has a usable default, so a case replaces only the one it is about:
    // WriteTables("[]") empties the role table and leaves the others whole. It has to run before
    // the first use of GameDataMgr.
    void WriteTables(const std::string& roles = kRoleTable, const std::string& scenes = kSceneTable,
                     const std::string& monsters = kMonsterTable)
    {
        TempDataFolders::writeFile(folders.app() / "RoleInfo.json", roles);
        TempDataFolders::writeFile(folders.app() / "SceneInfo.json", scenes);
        TempDataFolders::writeFile(folders.app() / "MonsterInfo.json", monsters);
    }

    // app() holds the tables that are only read, user() the saves that the game writes.
    TempDataFolders folders;
};

TEST_F(GameDataMgrTest, FirstStartWithoutSavesHasTheDefaultsAndWritesNothing)
{
    WriteTables();
    GameDataMgr* data = GameDataMgr::Instance();
    EXPECT_EQ(data->tablesError(), "");
    // The sizes are asserted, not just expected, because the lines after them index into the
    // lists.
    ASSERT_EQ(data->roleInfoLise.size(), 3u);
    EXPECT_EQ(data->roleInfoLise[1].name, "法师");
    ASSERT_EQ(data->sceneInfoLise.size(), 2u);
    ASSERT_EQ(data->monsterInfoLise.size(), 1u);
    EXPECT_EQ(data->monsterInfoLise[0].atkOffset, 2.0f);

    EXPECT_EQ(data->moneyData.money, 10000);
    EXPECT_EQ(data->moneyData.focus, 10000);
    EXPECT_EQ(data->moneyData.key, 1);
    EXPECT_EQ(data->focusTimeData.focusTime, 1500);
    EXPECT_EQ(data->focusTimeData.restTime, 300);
    EXPECT_FALSE(data->focusTimeData.autoFocus);
    EXPECT_TRUE(data->focusTimeData.playBGM);
    EXPECT_TRUE(data->focusTimeData.isPrivacy);
    EXPECT_TRUE(data->roleDataList.empty());
    EXPECT_TRUE(data->sceneDataList.empty());
    EXPECT_TRUE(data->teamDataList.empty());
    // Falling back to defaults must not save them: files appear only when one of the Save
    // operations is called.
    EXPECT_TRUE(TempDataFolders::list(folders.user()).empty());
}

TEST_F(GameDataMgrTest, RoleEntryIsTheTableRowWithItsLevelAppliedOnce)
{
    WriteTables();
    // Row 2 at level 1 adds each increment once: atk 10 + 3 = 13, def 5 + 1 = 6, hp 100 + 20 =
    // 120, exp 50 + 25 = 75. The row number becomes id, while roleId stays 0.
    RoleData role(2, 1);
    EXPECT_EQ(role.nowAtk, 13);
    EXPECT_EQ(role.nowDef, 6);
    EXPECT_EQ(role.nowHp, 120);
    EXPECT_EQ(role.nowExp, 75);
    EXPECT_EQ(role.nowLevel, 1);
    EXPECT_EQ(role.roleId, 0);
    EXPECT_EQ(role.id, 2);
    EXPECT_EQ(role.name, "骑士");
    EXPECT_EQ(role.prefab, "SaberC");

    // The increment is multiplied by the level and added to the table's value, 50 + 2 * 25 = 100,
    // not to the result of the level before.
    EXPECT_EQ(RoleData(2, 2).nowExp, 100);
    // Levels have no upper bound; stats and prices stop at the top of their range, never wrap.
    for (int32_t level : {2147483646, 2147483647}) {
        // Row 0 would reach 12 + 3 * 2147483646, far beyond 32 bits, so the sum has to be formed
        // without overflow and then held to 2147483647.
        RoleData top(0, level);
        EXPECT_EQ(top.nowAtk, 2147483647);
        EXPECT_EQ(top.nowExp, 2147483647) << "a price that wrapped would sell the level for a few coins";
    }

    // The second argument becomes nowNum. The rest comes from the row or starts fixed: a rate of
    // 1, locked, and nowSceneId 0, even for scene 1.
    SceneData scene(1, 4);
    EXPECT_EQ(scene.name, "竹林");
    EXPECT_EQ(scene.nameScene, "CultivateScene2");
    EXPECT_EQ(scene.focus, 1200);
    EXPECT_EQ(scene.unlockKey, 1);
    EXPECT_EQ(scene.nowNum, 4);
    EXPECT_EQ(scene.moneyRate, 1);
    EXPECT_FALSE(scene.isUnlock);
    EXPECT_EQ(scene.nowSceneId, 0);
}

// A row that is not in the table is the caller's mistake: it stops the program rather than read past it.
TEST_F(GameDataMgrTest, EntryForARowOutsideTheTableStops)
{
    WriteTables();
    // The rows are just below the table, just past its three rows, and the largest index.
    // EXPECT_DEATH runs its statement in a child process, so the loop carries on after each stop.
    for (int32_t row : {-1, 3, 2147483647})
        EXPECT_DEATH(RoleData(row, 1), "RoleData: no such role table row") << row;
    // The scene table has two rows, so 2 is the first index past its end.
    for (int32_t row : {-1, 2})
        EXPECT_DEATH(SceneData(row, 0), "SceneData: no such scene table row") << row;
}

TEST_F(GameDataMgrTest, FreshStartListsHaveTheExactSaveText)
{
    WriteTables();
    GameDataMgr* data = GameDataMgr::Instance();
    // What start-up does with empty lists: one entry per row, saved after each, then scene 0 unlocked.
    for (int32_t i = 0; i < int32_t(data->roleInfoLise.size()); ++i) {
        data->roleDataList.push_back(RoleData(i, 1));
        // Each save rewrites the whole file: after three saves it must hold one array of three
        // entries, not three texts in a row.
        data->SaveRoleDataList();
    }
    for (int32_t i = 0; i < int32_t(data->sceneInfoLise.size()); ++i) {
        data->sceneDataList.push_back(SceneData(i, 0));
        data->SaveSceneDataList();
    }
    // Set after the loop has already saved, so it takes another save to reach the file; the
    // expected text has isUnlock true for scene 0 alone.
    data->sceneDataList[0].isUnlock = true;
    data->SaveSceneDataList();

    EXPECT_EQ(TempDataFolders::readFile(folders.user() / "RoleDataList.json"),
              R"([{"id":0,"name":"\u5251\u58EB","icon":"Icon_A","prefab":"SaberA","level":1,"roundSpeed":10,"atk":12,)"
              R"("atkOffset":1,"def":8,"hp":120,"exp":400,"addAtk":3,"addDef":2,"addHp":20,"addExp":200,"roleId":0,)"
              R"("nowLevel":1,"nowAtk":15,"nowDef":10,"nowHp":140,"nowExp":600},)"
              R"({"id":1,"name":"\u6CD5\u5E08","icon":"Icon_B","prefab":"FlameB","level":1,"roundSpeed":8,"atk":16,)"
              R"("atkOffset":2,"def":4,"hp":80,"exp":400,"addAtk":4,"addDef":1,"addHp":12,"addExp":200,"roleId":0,)"
              R"("nowLevel":1,"nowAtk":20,"nowDef":5,"nowHp":92,"nowExp":600},)"
              R"({"id":2,"name":"\u9A91\u58EB","icon":"Icon_C","prefab":"SaberC","level":1,"roundSpeed":8,"atk":10,)"
              R"("atkOffset":1,"def":5,"hp":100,"exp":50,"addAtk":3,"addDef":1,"addHp":20,"addExp":25,"roleId":0,)"
              R"("nowLevel":1,"nowAtk":13,"nowDef":6,"nowHp":120,"nowExp":75}])");
    EXPECT_EQ(TempDataFolders::readFile(folders.user() / "SceneDataList.json"),
              R"([{"id":0,"name":"\u8349\u539F","nameScene":"CultivateScene1","money":20,"focus":500,"unlockKey":0,)"
              R"("nowNum":0,"moneyRate":1,"isUnlock":true,"nowSceneId":0},)"
              R"({"id":1,"name":"\u7AF9\u6797","nameScene":"CultivateScene2","money":50,"focus":1200,"unlockKey":1,)"
              R"("nowNum":0,"moneyRate":1,"isUnlock":false,"nowSceneId":0}])");
    std::vector<std::string> jsonFiles;
    // Only names ending in .json are compared, so other entries in the folder do not matter. The
    // two lists must be there and no other save, such as MoneyData.json.
    for (const std::string& entry : TempDataFolders::list(folders.user()))
        if (entry.ends_with(".json"))
            jsonFiles.push_back(entry);
    EXPECT_EQ(jsonFiles, (std::vector<std::string>{"RoleDataList.json", "SceneDataList.json"}));
}

TEST_F(GameDataMgrTest, SaveOperationsWriteTheirOwnFiles)
{
    WriteTables();
    GameDataMgr* data = GameDataMgr::Instance();
    data->moneyData.key = 3;
    data->SaveMoneyData();
    data->focusTimeData.autoFocus = true;
    data->SaveFocusTimeData();
    // Ids out of ascending order show that the team is saved in the order it was put together, not
    // sorted.
    data->teamDataList = {TeamData(2), TeamData(0)};
    data->SaveTeamDataList();

    // Reads the values back from the files; the manager's own fields would hold them even if
    // nothing had been written.
    JsonMgr* json = JsonMgr::Instance();
    EXPECT_EQ(json->LoadData<MoneyData>("MoneyData", false).key, 3);
    EXPECT_TRUE(json->LoadData<FocusTimeData>("FocusTimeData", false).autoFocus);
    EXPECT_EQ(TempDataFolders::readFile(folders.user() / "TeamDataList.json"), R"([{"id":2},{"id":0}])");
}

TEST_F(GameDataMgrTest, SavedProgressIsLoadedFromThePerUserFolder)
{
    WriteTables();
    // A save may lack members or carry unknown ones: "extra" is ignored, and the absent
    // moneyEarnings takes its default of 60.
    TempDataFolders::writeFile(folders.user() / "MoneyData.json", R"({"money":5,"key":0,"extra":[1]})");
    TempDataFolders::writeFile(folders.user() / "SceneDataList.json",
                               R"([{"id":0,"isUnlock":true,"nowSceneId":1},{"id":1}])");
    // Saved stats are taken as they stand. Worked out again from the table, nowAtk would be 12 + 3
    // = 15 and not 40, while the missing nowLevel falls back to 1.
    TempDataFolders::writeFile(folders.user() / "RoleDataList.json", R"([{"id":0,"nowAtk":40}])");
    TempDataFolders::writeFile(folders.user() / "TeamDataList.json", R"([{"id":0}])");
    GameDataMgr* data = GameDataMgr::Instance();
    EXPECT_EQ(data->moneyData.money, 5);
    EXPECT_EQ(data->moneyData.moneyEarnings, 60);
    EXPECT_EQ(data->sceneDataList.at(0).nowSceneId, 1);
    EXPECT_EQ(data->roleDataList.at(0).nowLevel, 1);
    EXPECT_EQ(data->roleDataList.at(0).nowAtk, 40);
    EXPECT_EQ(data->teamDataList.size(), 1u);
    // There is no FocusTimeData.json here, so this part keeps its default even though other saves
    // were found.
    EXPECT_EQ(data->focusTimeData.focusTime, 1500);
}

// One way to spoil one table. The fragment is the part of the error text that tells what is wrong,
// beside the file's name.
struct TableCase {
    const char* name;
    const char* file;
    const char* text; // nullptr: the file is absent
    const char* fragment;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of TableCase. Without it a failure would show the struct as raw bytes.
void PrintTo(const TableCase& c, std::ostream* out)
{
    *out << c.name;
}

// Joins the fixture's folders and WriteTables with GetParam(), so each table case starts from the
// same good tables.
class UnusableTableTest : public GameDataMgrTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(UnusableTableTest, IsReportedNamingTheFile)
{
    const TableCase& c = GetParam();
    // All three tables are written whole first, so the one spoiled next is the only cause of an
    // error.
    WriteTables();
    // A null text removes the file and an empty text leaves it with no content; both are reported
    // as "missing or empty".
    if (c.text)
        TempDataFolders::writeFile(folders.app() / c.file, c.text);
    else
        fs::remove(folders.app() / c.file);

    LogCapture log;
    GameDataMgr* data = GameDataMgr::Instance();
    EXPECT_NE(data->tablesError().find(c.file), std::string::npos) << data->tablesError();
    EXPECT_NE(data->tablesError().find(c.fragment), std::string::npos) << data->tablesError();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.file));
    // The other tables still load, and a table is never moved or rewritten.
    EXPECT_EQ(data->monsterInfoLise.size() + data->roleInfoLise.size() + data->sceneInfoLise.size() > 0, true);
    // Checks both directions: a bad table is still in its place, and a missing one has not been
    // created.
    EXPECT_EQ(fs::exists(folders.app() / c.file), c.text != nullptr);
}

// Positions in the messages count from 0, so the second role is "row 1"; its id 2 is refused
// because entries are looked up by row. 3000000000 is above 2147483647, the top of a 32-bit value.
// The last argument turns each case's name into the test's suffix, which may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Tables, UnusableTableTest,
    ::testing::Values(TableCase{"MissingRoles", "RoleInfo.json", nullptr, "missing or empty"},
                      TableCase{"EmptyFileMonsters", "MonsterInfo.json", "", "missing or empty"},
                      TableCase{"NotJsonScenes", "SceneInfo.json", "[{\"id\":0,", "parse error"},
                      TableCase{"WrongTypeMonsters", "MonsterInfo.json", R"([{"hp":"many"}])", "[0].hp"},
                      TableCase{"HugeNumberRoles", "RoleInfo.json", R"([{"id":0,"atk":3000000000}])", "[0].atk"},
                      TableCase{"RowIdsOutOfPlace", "RoleInfo.json", R"([{"id":0},{"id":2}])", "row 1 has id 2"},
                      TableCase{"NoScenes", "SceneInfo.json", "[]", "no rows"}),
    [](const ::testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

// No roles is a valid table, whereas an empty scene table is reported as an error in the cases
// above.
TEST_F(GameDataMgrTest, EmptyRoleTableIsUsable)
{
    WriteTables("[]");
    EXPECT_EQ(GameDataMgr::Instance()->tablesError(), "");
    EXPECT_TRUE(GameDataMgr::Instance()->roleInfoLise.empty());
}

// The tables the game ships with.
fs::path ShippedAssets()
{
    // The four parent_path() calls climb from the file to Data, game, tests and the project's
    // root. Moving this file to another depth means changing their number.
    return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "assets";
}

TEST(ShippedTablesTest, LoadAndMakeAPlayableGame)
{
    TempDataFolders folders;
    // Points only the tables at the shipped assets. Saves still go to the temporary user folder,
    // so a player's real progress is neither read nor changed.
    engine::Application::setDataPaths(ShippedAssets(), folders.user());
    GameDataMgr* data = GameDataMgr::Instance();
    ASSERT_EQ(data->tablesError(), "");

    const auto& roles = data->roleInfoLise;
    ASSERT_GE(roles.size(), 6u);
    int melee = 0, fire = 0;
    std::set<std::string> icons, prefabs;
    for (const RoleInfo& role : roles) {
        SCOPED_TRACE(role.prefab);
        // In UTF-8 a Chinese character takes three or more bytes and the first is at least 0x80.
        // The length is tested first, so an empty name fails without name[0] being looked at.
        EXPECT_TRUE(role.name.size() >= 3 && static_cast<unsigned char>(role.name[0]) >= 0x80) << "a Chinese name";
        icons.insert(role.icon);
        prefabs.insert(role.prefab);
        // The comparison adds 1 or 0. No prefab can start with both words, so the sum equals the
        // number of roles only if each has one of the two.
        melee += role.prefab.starts_with("Saber");
        fire += role.prefab.starts_with("Flame");
        EXPECT_GT(role.hp, 0);
        EXPECT_GT(role.atk, 0);
        EXPECT_GT(role.exp, 0);
        EXPECT_GT(role.addExp, 0);
        // A first upgrade is within reach of a new player's 10000 money.
        EXPECT_LE(RoleData(role.id, 1).nowExp, 10000);
    }
    // Sets drop duplicates, so equal sizes mean that no two roles share an icon or a prefab.
    EXPECT_EQ(icons.size(), roles.size());
    EXPECT_EQ(prefabs.size(), roles.size());
    EXPECT_GE(melee, 1);
    EXPECT_GE(fire, 1);
    EXPECT_EQ(melee + fire, int(roles.size()));

    const auto& scenes = data->sceneInfoLise;
    ASSERT_GE(scenes.size(), 4u);
    // Start-up unlocks scene 0 for everyone, and its price in keys is 0 to match.
    EXPECT_EQ(scenes[0].unlockKey, 0);
    for (size_t i = 0; i < scenes.size(); ++i) {
        // Scene files are numbered from 1 and rows from 0: row 0 is CultivateScene1.
        EXPECT_EQ(scenes[i].nameScene, "CultivateScene" + std::to_string(i + 1));
        EXPECT_GT(static_cast<unsigned char>(scenes[i].name.at(0)), 0x7F);
        // The first scene has none before it, and i - 1 on an unsigned 0 would wrap to a huge
        // index. From the second on, focus, money and keys must all rise strictly; equal values
        // fail.
        if (i > 0) {
            EXPECT_GT(scenes[i].focus, scenes[i - 1].focus);
            EXPECT_GT(scenes[i].money, scenes[i - 1].money);
            EXPECT_GT(scenes[i].unlockKey, scenes[i - 1].unlockKey);
        }
    }

    const auto& monsters = data->monsterInfoLise;
    ASSERT_GE(monsters.size(), 4u);
    for (size_t i = 0; i < monsters.size(); ++i) {
        EXPECT_EQ(monsters[i].id, int32_t(i + 1)) << "monster n is row n - 1";
        EXPECT_TRUE(monsters[i].res.starts_with("Monster/"));
        EXPECT_GT(monsters[i].hp, 0);
        EXPECT_GT(monsters[i].moveSpeed, 0);
        EXPECT_GT(monsters[i].atkOffset, 0.0f);
    }
}

} // namespace
