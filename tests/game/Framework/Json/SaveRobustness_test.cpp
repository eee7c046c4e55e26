// Save files under the two threats a phone meets: the process dying in the middle of a save, and a
// file on disk that holds anything at all.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/core/World.h"
#include "game/Data/MoneyData.h"
#include "game/Data/RoleData.h"
#include "game/Framework/Json/JsonMgr.h"
#include "support/TempDataFolders.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDataFolders;

std::vector<RoleData> Roles(int32_t level)
{
    std::vector<RoleData> roles(3);
    for (size_t i = 0; i < roles.size(); ++i) {
        roles[i].id = int32_t(i);
        roles[i].name = "竹林浪客";
        roles[i].nowLevel = level;
    }
    return roles;
}

// Loads both files as a fresh start would and checks they are whole; gives the last save that
// reached both files, or -1 when none did.
int64_t LoadWhole(const TempDataFolders& folders)
{
    JsonMgr* json = JsonMgr::Instance();
    LoadResult<MoneyData> money = json->TryLoadData<MoneyData>("MoneyData", false);
    LoadResult<std::vector<RoleData>> roles = json->TryLoadData<std::vector<RoleData>>("RoleDataList", false);
    EXPECT_NE(money.status, LoadStatus::Corrupt) << money.error;
    EXPECT_NE(money.status, LoadStatus::FromBackup) << money.error;
    EXPECT_NE(roles.status, LoadStatus::Corrupt) << roles.error;
    EXPECT_NE(roles.status, LoadStatus::FromBackup) << roles.error;
    for (const std::string& entry : TempDataFolders::list(folders.user()))
        EXPECT_EQ(entry.find("corrupt"), std::string::npos) << entry;
    if (roles.status == LoadStatus::Missing)
        return -1;
    EXPECT_EQ(money.status, LoadStatus::Loaded);
    EXPECT_EQ(roles.data.size(), 3u);
    // Save i writes money i and then the roles at level i, so the roles are never ahead and at
    // most one save behind.
    int32_t level = roles.data.at(0).nowLevel;
    EXPECT_TRUE(level == money.data.money || level == money.data.money - 1)
        << "money " << money.data.money << " with roles at level " << level;
    return level;
}

TEST(SaveRobustnessTest, KillingTheSaverAtRandomMomentsLeavesEverySaveLoadable)
{
    // The money is saved flushed, or as a session's payment is, with its flush to disk left for later
    // (fewer saves: the roles between them cost the same flushes as before).
    struct Case {
        bool flushLater;
        int64_t saves;
    };
    for (const Case& c : {Case{false, 1000}, Case{true, 300}}) {
        SCOPED_TRACE(c.flushLater ? "flushed later" : "flushed");
        const bool flushLater = c.flushLater;
        const int64_t kSaves = c.saves;
        TempDataFolders folders;
        std::mt19937 random(20240611);
        std::uniform_int_distribution<int> delayMicroseconds(0, 15000);

        int64_t done = -1;
        int kills = 0;
        while (done < kSaves - 1) {
            pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // The child goes on from the last save that reached the disk, a second apart.
                JsonMgr* json = JsonMgr::Instance();
                for (int64_t i = done + 1; i < kSaves; ++i) {
                    MoneyData money;
                    money.money = i;
                    engine::World::get().time().realtime = double(i);
                    if (flushLater)
                        json->SaveDataFlushLater(money, "MoneyData");
                    else
                        json->SaveData(money, "MoneyData");
                    json->SaveData(Roles(int32_t(i)), "RoleDataList");
                }
                ::_exit(0);
            }
            ::usleep(useconds_t(delayMicroseconds(random)));
            kills += ::kill(child, SIGKILL) == 0;
            int status = 0;
            ::waitpid(child, &status, 0);

            int64_t reached = LoadWhole(folders);
            EXPECT_GE(reached, done) << "a save that had reached the disk was lost";
            done = reached;
            if (::testing::Test::HasFailure())
                break;
        }
        EXPECT_EQ(done, kSaves - 1);
        EXPECT_GT(kills, 10);
    }
}

// Every shape of a broken file: cut short, values of other types, huge numbers, deep nesting,
// invalid UTF-8, and random damage. None may crash the loader, and an unusable file must give the
// defaults and be kept aside.
std::vector<std::string> FuzzInputs()
{
    const std::string money = JsonMapper::toJson(MoneyData{});
    const std::string roles = JsonMapper::toJson(Roles(4));
    std::vector<std::string> inputs;
    for (const std::string* base : {&money, &roles})
        for (size_t length = 0; length < base->size(); ++length)
            inputs.push_back(base->substr(0, length));

    const std::vector<std::string> values = {
        "\"1\"",
        "1.5",
        "-0.0",
        "true",
        "null",
        "[]",
        "{}",
        "2147483648",
        "-2147483649",
        "9223372036854775808",
        "-9223372036854775809",
        "18446744073709551616",
        "1e400",
        "-1e400",
        "123456789012345678901234567890",
        "0x10",
        "01",
        "NaN",
        "Infinity",
        "\"\xff\"",
        "\"\\uD800\"",
        "\"\\uDFFF\\uD800\"",
    };
    for (const std::string& value : values) {
        inputs.push_back(R"({"money":)" + value + "}");
        inputs.push_back(R"({"key":)" + value + R"(,"focus":5})");
        inputs.push_back(R"([{"name":)" + value + R"(,"nowLevel":2}])");
        inputs.push_back(R"([{"nowLevel":)" + value + "}]");
    }
    for (int depth : {65, 1000, 100000}) {
        inputs.push_back(std::string(size_t(depth), '['));
        inputs.push_back(std::string(size_t(depth), '[') + std::string(size_t(depth), ']'));
        std::string objects = "[";
        for (int i = 0; i < depth; ++i)
            objects += R"({"name":)";
        inputs.push_back(objects);
    }
    for (const char* bad :
         {"\xff", "\xc0\xaf", "\xe8\xa7", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xf8\x88\x80\x80\x80"}) {
        inputs.push_back(std::string(R"([{"name":")") + bad + R"("}])");
        inputs.push_back(std::string("[{\"") + bad + R"(":1}])");
        inputs.push_back(std::string(bad) + roles);
    }
    std::mt19937 random(7);
    for (int i = 0; i < 600; ++i) {
        std::string damaged = i % 2 ? roles : money;
        int hits = 1 + int(random() % 4);
        for (int h = 0; h < hits; ++h)
            damaged[random() % damaged.size()] = char(random() % 256);
        inputs.push_back(damaged);
    }
    return inputs;
}

// Keeps the thousands of expected error lines off the terminal; they are checked through the results.
class QuietStandardError {
public:
    QuietStandardError() : m_saved(::dup(2))
    {
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::close(null);
    }
    ~QuietStandardError()
    {
        ::dup2(m_saved, 2);
        ::close(m_saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int m_saved;
};

TEST(SaveRobustnessTest, FuzzedSaveFilesNeverCrashTheLoader)
{
    TempDataFolders folders;
    QuietStandardError quiet;
    JsonMgr* json = JsonMgr::Instance();
    const std::string defaultMoney = JsonMapper::toJson(MoneyData{});
    int loaded = 0, unusable = 0;
    for (const std::string& input : FuzzInputs()) {
        for (const std::string& entry : TempDataFolders::list(folders.user()))
            fs::remove(folders.user() / entry);
        TempDataFolders::writeFile(folders.user() / "MoneyData.json", input);
        TempDataFolders::writeFile(folders.user() / "RoleDataList.json", input);

        LoadResult<MoneyData> money = json->TryLoadData<MoneyData>("MoneyData", false);
        LoadResult<std::vector<RoleData>> roles = json->TryLoadData<std::vector<RoleData>>("RoleDataList", false);
        for (LoadStatus status : {money.status, roles.status}) {
            ASSERT_NE(status, LoadStatus::FromBackup);
            loaded += status == LoadStatus::Loaded;
            unusable += status == LoadStatus::Corrupt;
        }
        if (money.status == LoadStatus::Corrupt) {
            EXPECT_EQ(JsonMapper::toJson(money.data), defaultMoney);
            EXPECT_FALSE(money.error.empty());
        }
        if (roles.status == LoadStatus::Corrupt) {
            EXPECT_TRUE(roles.data.empty());
        }
        // What was accepted writes back as text that reads back the same.
        if (roles.status == LoadStatus::Loaded) {
            std::vector<RoleData> again;
            std::string error;
            std::string text = JsonMapper::toJson(roles.data);
            ASSERT_TRUE(JsonMapper::fromJson(text, again, error)) << error;
            EXPECT_EQ(JsonMapper::toJson(again), text);
        }
        size_t kept = 0;
        for (const std::string& entry : TempDataFolders::list(folders.user()))
            kept += entry.find(".corrupt-") != std::string::npos;
        EXPECT_EQ(kept, size_t(money.status == LoadStatus::Corrupt) + size_t(roles.status == LoadStatus::Corrupt));
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_GT(loaded, 0);
    EXPECT_GT(unusable, 1000);
}

} // namespace
