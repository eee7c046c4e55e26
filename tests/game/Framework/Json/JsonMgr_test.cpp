/*
 * Runs the process-wide JsonMgr against real files in temporary folders and checks both its return
 * values and what is left on disk. Most cases save one or two known generations, damage or plant a
 * file, then load again and compare status, data, log and folder contents. Saves live in the user
 * folder with the previous generation beside them as .bak, and unusable ones are renamed with a
 * .corrupt- mark, while tables come from the application folder. Faults are made with a hook on
 * the disk steps, a file size limit or a blocked path, and must be lifted before a later step can
 * succeed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/os/DurableFile.h"
#include "game/Data/MoneyData.h"
#include "game/Data/RoleData.h"
#include "game/Data/SceneInfo.h"
#include "game/Framework/Json/JsonMgr.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/TempDataFolders.h"

namespace {

namespace fs = std::filesystem;
using testsupport::FileSizeLimit;
using testsupport::LogCapture;
using testsupport::TempDataFolders;

// The exact text of a default-constructed MoneyData, compared character for character: a changed
// default, a reordered or added member, or different spacing in the mapper's output needs a
// matching change here.
constexpr const char* kDefaultMoney =
    R"({"money":10000,"moneyClickEarnings":60,"moneyEarnings":60,"focus":10000,"focusEarnings":1,"key":1})";

// GoogleTest builds a new fixture for every test, so the folders start fresh, but json points to
// the one shared instance, whose state carries over between tests run in the same process.
class JsonMgrTest : public ::testing::Test {
protected:
    // Members other than money keep their defaults, so two results differ in the amount alone and
    // can be compared as whole texts.
    static MoneyData Money(int64_t amount)
    {
        MoneyData data;
        data.money = amount;
        return data;
    }
    fs::path Save(const std::string& name) const { return folders.user() / (name + ".json"); }
    // Returns bare file names in whatever order the folder listing gives; callers that care about
    // the content read each file and then sort or search.
    std::vector<std::string> AsideFiles(const std::string& name) const
    {
        std::vector<std::string> found;
        for (const std::string& entry : TempDataFolders::list(folders.user()))
            if (entry.starts_with(name + ".json.corrupt-"))
                found.push_back(entry);
        return found;
    }

    TempDataFolders folders;
    JsonMgr* json = JsonMgr::Instance();
};

TEST_F(JsonMgrTest, MissingOrEmptySaveFileGivesTheDefaultsQuietly)
{
    LogCapture log;
    LoadResult<MoneyData> missing = json->TryLoadData<MoneyData>("MoneyData", false);
    EXPECT_EQ(missing.status, LoadStatus::Missing);
    EXPECT_EQ(JsonMapper::toJson(missing.data), kDefaultMoney);

    // An empty file with no backup beside it counts as Missing, like no file at all, not as
    // Corrupt.
    TempDataFolders::writeFile(Save("MoneyData"), "");
    LoadResult<MoneyData> empty = json->TryLoadData<MoneyData>("MoneyData", false);
    EXPECT_EQ(empty.status, LoadStatus::Missing);
    EXPECT_EQ(JsonMapper::toJson(empty.data), kDefaultMoney);
    EXPECT_TRUE(json->LoadData<std::vector<RoleData>>("RoleDataList", false).empty());

    EXPECT_EQ(log.count(engine::LogLevel::Error) + log.count(engine::LogLevel::Warning), 0);
    // The empty file stays where it was, without a set-aside copy, and loading RoleDataList
    // created no file for it.
    EXPECT_EQ(TempDataFolders::list(folders.user()), std::vector<std::string>{"MoneyData.json"});
}

TEST_F(JsonMgrTest, SaveWritesTheMapperTextAndKeepsThePreviousGeneration)
{
    ASSERT_TRUE(json->SaveData(MoneyData{}, "MoneyData"));
    EXPECT_EQ(TempDataFolders::readFile(Save("MoneyData")), kDefaultMoney);
    // The first save has no earlier generation to keep, so no .bak appears.
    EXPECT_EQ(TempDataFolders::list(folders.user()), std::vector<std::string>{"MoneyData.json"});

    // With the defaults already saved, saving 1 and then 2 shifts the generations twice: the file
    // ends as 2, the backup as 1, and the defaults are gone.
    ASSERT_TRUE(json->SaveData(Money(1), "MoneyData"));
    ASSERT_TRUE(json->SaveData(Money(2), "MoneyData"));
    EXPECT_EQ(json->LoadData<MoneyData>("MoneyData", false).money, 2);
    EXPECT_EQ(TempDataFolders::readFile(folders.user() / "MoneyData.json.bak"), JsonMapper::toJson(Money(1)));
    EXPECT_EQ(TempDataFolders::list(folders.user()),
              (std::vector<std::string>{"MoneyData.json", "MoneyData.json.bak"}));
}

TEST_F(JsonMgrTest, WhereFilesCannotBeHardLinkedTheBackupIsACopy)
{
    // Returning false makes the chosen step fail. Refusing just the Backup step imitates a file
    // system without hard links and lets the rest of the save go through.
    DurableFile::setFaultHook(
        [](const DurableFile::Operation& operation) { return operation.step != DurableFile::Step::Backup; });
    ASSERT_TRUE(json->SaveData(Money(1), "MoneyData"));
    ASSERT_TRUE(json->SaveData(Money(2), "MoneyData"));
    // The hook stays installed until it is replaced, so it is cleared here before it can affect
    // later saves.
    DurableFile::setFaultHook(nullptr);
    EXPECT_EQ(TempDataFolders::readFile(folders.user() / "MoneyData.json.bak"), JsonMapper::toJson(Money(1)));
    EXPECT_EQ(fs::hard_link_count(folders.user() / "MoneyData.json.bak"), 1u);
    EXPECT_EQ(json->LoadData<MoneyData>("MoneyData", false).money, 2);
}

TEST_F(JsonMgrTest, SaveCreatesTheUserFolderWhenItIsMissing)
{
    // Two levels are missing, "not" and "yet" inside it, so creating just the last folder would
    // not be enough.
    fs::path nested = folders.root() / "not" / "yet";
    engine::Application::setDataPaths(folders.app(), nested);
    ASSERT_TRUE(json->SaveData(Money(5), "MoneyData"));
    EXPECT_EQ(json->LoadData<MoneyData>("MoneyData", false).money, 5);
}

TEST_F(JsonMgrTest, UnusableSaveIsMovedAsideAndTheBackupIsUsedAndPutBack)
{
    struct Case {
        const char* what;
        std::string text;
    };
    // Each text fails at a different stage of reading. 99999999999 is valid JSON but larger than a
    // 32-bit integer can hold (2147483647). The UTF-8 case is an ordinary string literal because a
    // raw one would keep \xff as four characters instead of one invalid byte.
    const std::vector<Case> cases = {
        {"truncated", R"({"money":12,"moneyCl)"},      {"wrong type", R"({"money":"12"})"},
        {"out of range", R"({"focus":99999999999})"},  {"not JSON", "garbage"},
        {"invalid UTF-8", "{\"money\":1,\"\xff\":2}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptying the folder keeps the cases apart: a set-aside copy left from the previous one
        // would break the count of exactly one below.
        for (const std::string& entry : TempDataFolders::list(folders.user()))
            fs::remove(folders.user() / entry);
        // After these two saves the file holds 222 and the backup 111, so damaging the file must
        // bring back 111.
        ASSERT_TRUE(json->SaveData(Money(111), "MoneyData"));
        ASSERT_TRUE(json->SaveData(Money(222), "MoneyData"));
        TempDataFolders::writeFile(Save("MoneyData"), c.text);

        LogCapture log;
        LoadResult<MoneyData> loaded = json->TryLoadData<MoneyData>("MoneyData", false);
        EXPECT_EQ(loaded.status, LoadStatus::FromBackup);
        EXPECT_EQ(loaded.data.money, 111);
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "MoneyData.json")) << loaded.error;
        ASSERT_EQ(AsideFiles("MoneyData").size(), 1u);
        // The damaged bytes are kept unchanged, so whatever can still be read from them is not
        // lost.
        EXPECT_EQ(TempDataFolders::readFile(folders.user() / AsideFiles("MoneyData")[0]), c.text);
        // The good generation is the save file again, so a start that saves nothing still finds it.
        EXPECT_EQ(TempDataFolders::readFile(Save("MoneyData")), JsonMapper::toJson(Money(111)));
        // The first load repaired the disk, so the second finds an ordinary save and reports
        // Loaded rather than FromBackup.
        EXPECT_EQ(json->TryLoadData<MoneyData>("MoneyData", false).status, LoadStatus::Loaded);
    }
}

TEST_F(JsonMgrTest, EmptySaveWithAGoodBackupIsSetAsideAndTheBackupSurvivesTheNextSaves)
{
    // One save is a JSON object and the other a list, since both kinds must treat an empty file
    // beside a good backup as damage and not as a fresh start.
    for (const char* name : {"MoneyData", "RoleDataList"}) {
        SCOPED_TRACE(name);
        const bool money = std::string(name) == "MoneyData";
        // The role lists differ by length (1, 2, then 3 entries), which is enough to tell their
        // generations apart as text.
        const std::string older = money ? JsonMapper::toJson(Money(111)) : JsonMapper::toJson(std::vector<RoleData>(1));
        const std::string newer = money ? JsonMapper::toJson(Money(222)) : JsonMapper::toJson(std::vector<RoleData>(2));
        TempDataFolders::writeFile(Save(name), "");
        TempDataFolders::writeFile(folders.user() / (std::string(name) + ".json.bak"), older);

        LogCapture log;
        LoadStatus status = money ? json->TryLoadData<MoneyData>(name, false).status
                                  : json->TryLoadData<std::vector<RoleData>>(name, false).status;
        EXPECT_EQ(status, LoadStatus::FromBackup);
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "the file is empty"));
        ASSERT_EQ(AsideFiles(name).size(), 1u);
        EXPECT_EQ(TempDataFolders::readFile(Save(name)), older);

        // Two saves later the backup is a real generation, never the empty file nor the defaults.
        if (money) {
            // The restored file holds 111. Saving 222 makes 111 the backup, and saving 333 makes
            // 222 the backup, which is the text in newer. The role lists go the same way with 1, 2
            // and 3 entries.
            ASSERT_TRUE(json->SaveData(Money(222), name));
            ASSERT_TRUE(json->SaveData(Money(333), name));
        } else {
            ASSERT_TRUE(json->SaveData(std::vector<RoleData>(2), name));
            ASSERT_TRUE(json->SaveData(std::vector<RoleData>(3), name));
        }
        EXPECT_EQ(TempDataFolders::readFile(folders.user() / (std::string(name) + ".json.bak")), newer);
    }
}

TEST_F(JsonMgrTest, AnUnusableSaveLeftInPlaceNeverBecomesTheBackup)
{
    // Empty with no usable backup: a fresh start, and the first save keeps no backup of it.
    for (const char* backup : {"", "[{\"nowLevel\":"}) {
        SCOPED_TRACE(backup);
        TempDataFolders::writeFile(Save("RoleDataList"), "");
        TempDataFolders::writeFile(folders.user() / "RoleDataList.json.bak", backup);
        // A broken backup does not turn this into Corrupt: the status is Missing for both backup
        // texts.
        EXPECT_EQ(json->TryLoadData<std::vector<RoleData>>("RoleDataList", false).status, LoadStatus::Missing);
        ASSERT_TRUE(json->SaveData(std::vector<RoleData>(1), "RoleDataList"));
        // The empty file was not rotated over the backup, so the old backup text is still there
        // after the save.
        EXPECT_EQ(TempDataFolders::readFile(folders.user() / "RoleDataList.json.bak"), backup);
        EXPECT_TRUE(AsideFiles("RoleDataList").empty());
    }
}

TEST_F(JsonMgrTest, OnlyTheNewestSetAsideCopiesAreKept)
{
    // No backup exists, so each round ends in Corrupt and moves its file aside. Six rounds make
    // six copies, of which the last three remain.
    for (int i = 1; i <= 6; ++i) {
        TempDataFolders::writeFile(Save("MoneyData"), "bad " + std::to_string(i));
        EXPECT_EQ(json->TryLoadData<MoneyData>("MoneyData", false).status, LoadStatus::Corrupt);
    }
    std::vector<std::string> kept;
    for (const std::string& aside : AsideFiles("MoneyData"))
        kept.push_back(TempDataFolders::readFile(folders.user() / aside));
    // Several copies can be made within one second, and the listing order is not relied on, so the
    // contents are sorted before comparing.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"bad 4", "bad 5", "bad 6"}));
}

// Copies named later than now (the clock was set back, or names were planted) never push out the
// copy just made, with or without a backup to restore.
TEST_F(JsonMgrTest, TheCopyJustSetAsideStaysWhateverTheOthersAreNamed)
{
    // These names sort after any made from today's clock. Removing the copies with the lowest
    // names first would therefore delete the one just made.
    for (const char* stamp : {"29991231-235957", "29991231-235958", "29991231-235959", "29991231-235959-1"})
        TempDataFolders::writeFile(folders.user() / ("MoneyData.json.corrupt-" + std::string(stamp)), "later");
    for (bool backup : {false, true}) {
        SCOPED_TRACE(backup ? "with a good backup" : "without a backup");
        if (backup) {
            // The previous round moved the damaged file away, so 5 is saved with no earlier
            // generation and becomes the backup when 6 is saved.
            ASSERT_TRUE(json->SaveData(Money(5), "MoneyData") && json->SaveData(Money(6), "MoneyData"));
        }
        const std::string damaged = backup ? "damaged beside a backup" : "damaged";
        TempDataFolders::writeFile(Save("MoneyData"), damaged);
        json->TryLoadData<MoneyData>("MoneyData", false);
        std::vector<std::string> kept;
        for (const std::string& aside : AsideFiles("MoneyData"))
            kept.push_back(TempDataFolders::readFile(folders.user() / aside));
        // The first round has four planted copies and one new one, five in all, and must be cut
        // down to the limit without losing the new one.
        EXPECT_EQ(kept.size(), size_t(DurableFile::kKeptAside));
        EXPECT_NE(std::find(kept.begin(), kept.end(), damaged), kept.end()) << "the new copy was removed at once";
    }
}

TEST_F(JsonMgrTest, UnusableSaveWithoutGoodBackupGivesDefaultsAndIsKept)
{
    // The save is well-formed JSON with a string where a number belongs, and the backup is cut off
    // in the middle, so neither generation can be used.
    TempDataFolders::writeFile(Save("RoleDataList"), R"([{"nowLevel":"x"}])");
    TempDataFolders::writeFile(folders.user() / "RoleDataList.json.bak", R"([{"nowLevel":)");

    LogCapture log;
    LoadResult<std::vector<RoleData>> loaded = json->TryLoadData<std::vector<RoleData>>("RoleDataList", false);
    EXPECT_EQ(loaded.status, LoadStatus::Corrupt);
    EXPECT_TRUE(loaded.data.empty());
    // The message gives the path to the bad value, here the nowLevel member of the list's first
    // element.
    EXPECT_NE(loaded.error.find("[0].nowLevel: expected a whole number"), std::string::npos) << loaded.error;
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "RoleDataList.json"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "starting from the defaults"));
    EXPECT_FALSE(fs::exists(Save("RoleDataList")));
    ASSERT_EQ(AsideFiles("RoleDataList").size(), 1u);

    // A second bad file in the same second gets a name of its own.
    TempDataFolders::writeFile(Save("RoleDataList"), "[");
    // The first copy may have been named in this same second; without a distinct name it would be
    // overwritten and the count would stay at 1.
    EXPECT_EQ(json->TryLoadData<std::vector<RoleData>>("RoleDataList", false).status, LoadStatus::Corrupt);
    EXPECT_EQ(AsideFiles("RoleDataList").size(), 2u);
}

TEST_F(JsonMgrTest, FailedWriteIsLoggedOnceAndLeavesTheOldFileWhole)
{
    ASSERT_TRUE(json->SaveData(Money(7), "MoneyData"));
    const std::string good = TempDataFolders::readFile(Save("MoneyData"));

    LogCapture log;
    {
        // Eight bytes are fewer than any MoneyData text needs, so the write breaks off partway as
        // on a full disk. The limit ends with this block, which lets the later save succeed.
        FileSizeLimit fullDisk(8);
        EXPECT_FALSE(json->SaveData(Money(8), "MoneyData"));
        EXPECT_TRUE(json->SavesFailing());
        EXPECT_FALSE(json->SaveData(Money(9), "MoneyData"));
    }
    // Two saves failed but one error was logged: repeated failures of the same file stay quiet
    // until a save works again.
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "cannot save MoneyData.json"));
    EXPECT_EQ(TempDataFolders::readFile(Save("MoneyData")), good);
    // The partly written temporary file is removed after the failure and does not linger in the
    // folder.
    EXPECT_FALSE(fs::exists(folders.user() / "MoneyData.json.tmp"));

    // The recovery message has Info level, so the log must let Info through. The level is shared
    // by the process and is set back to Warning at the end.
    engine::Log::setLevel(engine::LogLevel::Info);
    EXPECT_TRUE(json->SaveData(Money(10), "MoneyData"));
    EXPECT_FALSE(json->SavesFailing());
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "saving MoneyData.json works again"));
    EXPECT_EQ(json->LoadData<MoneyData>("MoneyData", false).money, 10);
    engine::Log::setLevel(engine::LogLevel::Warning);
}

TEST_F(JsonMgrTest, WhateverIsPlantedAtTheTemporaryNameIsNeverWrittenThrough)
{
    const fs::path outside = folders.root() / "outside";
    const fs::path temporary = folders.user() / "MoneyData.json.tmp";
    // The lambdas below capture nothing, so they convert to this plain function pointer and get
    // both paths as arguments.
    struct Case {
        const char* what;
        void (*plant)(const fs::path& temporary, const fs::path& outside);
    };
    // Opening the temporary name and writing to it would follow a symbolic link, or change the
    // file that a hard link shares, and so alter a file outside the user folder.
    const std::vector<Case> cases = {
        {"a link to a file elsewhere", [](const fs::path& t, const fs::path& o) { fs::create_symlink(o, t); }},
        {"a link to nowhere", [](const fs::path& t, const fs::path& o) { fs::create_symlink(o / "none", t); }},
        {"a hard link to a file elsewhere", [](const fs::path& t, const fs::path& o) { fs::create_hard_link(o, t); }},
        {"a stale file", [](const fs::path& t, const fs::path&) { TempDataFolders::writeFile(t, "stale"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDataFolders::writeFile(outside, "not a save");
        // Creating a link fails if the name is already taken, so each round also depends on the
        // previous save having cleared the temporary name.
        c.plant(temporary, outside);
        ASSERT_TRUE(json->SaveData(Money(41), "MoneyData"));
        EXPECT_EQ(TempDataFolders::readFile(outside), "not a save");
        EXPECT_FALSE(fs::is_symlink(Save("MoneyData")));
        // A single link shows that the save is a new file and not the planted one renamed into
        // place.
        EXPECT_EQ(fs::hard_link_count(Save("MoneyData")), 1u);
        EXPECT_EQ(json->LoadData<MoneyData>("MoneyData", false).money, 41);
        // symlink_status looks at the link itself; a plain exists would follow a dangling link and
        // report false even if it were still there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(temporary)));
        EXPECT_FALSE(fs::exists(folders.root() / "none"));
    }
}

TEST_F(JsonMgrTest, UnwritableFolderFailsTheSaveAndTheGameGoesOn)
{
    // Root may write anywhere, so the folder is made unusable by putting a file where it should be.
    fs::path blocker = folders.root() / "blocker";
    TempDataFolders::writeFile(blocker, "x");
    // The user folder would have to lie inside a regular file, so it cannot be created even by
    // root.
    engine::Application::setDataPaths(folders.app(), blocker / "user");

    LogCapture log;
    EXPECT_FALSE(json->SaveData(Money(1), "MoneyData"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "cannot save MoneyData.json"));
    // Loading from the unreachable folder gives the defaults with status Missing, so a start is
    // still possible.
    EXPECT_EQ(json->TryLoadData<MoneyData>("MoneyData", false).status, LoadStatus::Missing);
    EXPECT_EQ(TempDataFolders::readFile(blocker), "x");
}

TEST_F(JsonMgrTest, TablesComeFromTheApplicationFolderWithTheUserFolderAsFallback)
{
    TempDataFolders::writeFile(folders.app() / "SceneInfo.json", R"([{"id":0,"name":"app"}])");
    TempDataFolders::writeFile(folders.user() / "SceneInfo.json", R"([{"id":0,"name":"user"}])");
    // Both folders hold the table, and the differing names show which one was read: the
    // application folder wins.
    EXPECT_EQ(json->LoadData<std::vector<SceneInfo>>("SceneInfo", true).at(0).name, "app");
    EXPECT_EQ(json->GetDataFromFile("SceneInfo"), R"([{"id":0,"name":"app"}])");

    fs::remove(folders.app() / "SceneInfo.json");
    EXPECT_EQ(json->LoadData<std::vector<SceneInfo>>("SceneInfo", true).at(0).name, "user");
    EXPECT_EQ(json->GetDataFromFile("SceneInfo"), R"([{"id":0,"name":"user"}])");

    // Save files are never taken from the application folder.
    TempDataFolders::writeFile(folders.app() / "MoneyData.json", R"({"money":1})");
    // The user folder has no MoneyData.json here, so the result is the default 10000 and not the 1
    // in the application folder.
    EXPECT_EQ(json->LoadData<MoneyData>("MoneyData", false).money, 10000);
    EXPECT_EQ(json->GetDataFromWebRequest("MoneyData", false), "");
    // A name found in neither folder gives an empty text.
    EXPECT_EQ(json->GetDataFromFile("Nothing"), "");
}

TEST_F(JsonMgrTest, UnusableTableIsReportedButNeverMovedOrRepaired)
{
    const std::string text = R"([{"id":"zero"}])";
    TempDataFolders::writeFile(folders.app() / "SceneInfo.json", text);
    LoadResult<std::vector<SceneInfo>> loaded = json->TryLoadData<std::vector<SceneInfo>>("SceneInfo", true);
    EXPECT_EQ(loaded.status, LoadStatus::Corrupt);
    // The error starts with the file name, followed by the path of the bad value inside it.
    EXPECT_NE(loaded.error.find("SceneInfo.json: [0].id: expected a whole number"), std::string::npos) << loaded.error;
    EXPECT_EQ(TempDataFolders::readFile(folders.app() / "SceneInfo.json"), text);
    // Unlike a damaged save, the table stays under its own name, with no .corrupt- copy or other
    // file beside it.
    EXPECT_EQ(TempDataFolders::list(folders.app()), std::vector<std::string>{"SceneInfo.json"});
}

TEST_F(JsonMgrTest, BasicSerializerIsRefusedWithoutTouchingTheFile)
{
    ASSERT_TRUE(json->SaveData(Money(3), "MoneyData"));
    LogCapture log;
    // The serializer is refused before anything is written, so the earlier generation with 3 is
    // still what loads.
    EXPECT_FALSE(json->SaveData(Money(4), "MoneyData", JsonType::Basic));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "not provided"));
    EXPECT_EQ(json->LoadData<MoneyData>("MoneyData", false).money, 3);
}

} // namespace

namespace {

// An unmatched end would write a group that was never begun: the caller's mistake stops the program.
TEST_F(JsonMgrTest, EndGroupWithoutBeginGroupStops)
{
    // EXPECT_DEATH runs the call in a child process and matches its error output, so the abort
    // leaves this process and its manager as they were.
    EXPECT_DEATH(json->EndGroup(), "JsonMgr::EndGroup without BeginGroup");
    json->BeginGroup();
    // A group with no saves in it ends successfully. It also closes the one BeginGroup, so the
    // next EndGroup is unmatched again and must stop the program.
    EXPECT_TRUE(json->EndGroup());
    EXPECT_DEATH(json->EndGroup(), "JsonMgr::EndGroup without BeginGroup");
}

} // namespace
