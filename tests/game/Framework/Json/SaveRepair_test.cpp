// A save file that a start finds damaged or lost beside a good backup is repaired from it. The
// start may be killed at any disk step of that repair: the next start must still find the good
// save, never the defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/os/DurableFile.h"
#include "game/Data/MoneyData.h"
#include "game/Framework/Json/JsonMgr.h"
#include "support/TempDataFolders.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDataFolders;

constexpr const char* kGood =
    R"({"money":1234,"moneyClickEarnings":60,"moneyEarnings":60,"focus":77,"focusEarnings":1,"key":2})";

// The disk step at which the child ends itself, counting from 0.
int g_killAt = 0;
int g_steps = 0;

bool KillAtStep(const DurableFile::Operation&)
{
    if (g_steps++ == g_killAt)
        ::_exit(3);
    return true;
}

struct SaveDamage {
    const char* what;
    // The save's text, or nothing for a missing file; `link` makes it a link to nowhere instead.
    const char* text;
    bool link;
};

TEST(SaveRepairTest, AStartKilledAtAnyStepOfARepairLeavesTheGoodSaveForTheNext)
{
    const SaveDamage damages[] = {
        {"cut short", R"({"money":12)", false},
        {"empty", "", false},
        {"no data", "{}", false},
        {"missing", nullptr, false},
        {"a link to nowhere", nullptr, true},
    };
    for (const SaveDamage& damage : damages) {
        SCOPED_TRACE(damage.what);
        TempDataFolders folders;
        const fs::path save = folders.user() / "MoneyData.json";
        int kills = 0;
        for (int step = 0;; ++step) {
            SCOPED_TRACE("killed at step " + std::to_string(step));
            for (const std::string& entry : TempDataFolders::list(folders.user()))
                fs::remove(folders.user() / entry);
            TempDataFolders::writeFile(folders.user() / "MoneyData.json.bak", kGood);
            if (damage.text)
                TempDataFolders::writeFile(save, damage.text);
            if (damage.link)
                fs::create_symlink(folders.root() / "nowhere", save);

            pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                g_killAt = step;
                DurableFile::setFaultHook(KillAtStep);
                JsonMgr::Instance()->TryLoadData<MoneyData>("MoneyData", false);
                ::_exit(0);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            bool killed = WEXITSTATUS(status) == 3;
            kills += killed;

            LoadResult<MoneyData> next = JsonMgr::Instance()->TryLoadData<MoneyData>("MoneyData", false);
            EXPECT_TRUE(next.status == LoadStatus::Loaded || next.status == LoadStatus::FromBackup) << next.error;
            EXPECT_EQ(next.data.money, 1234);
            EXPECT_EQ(next.data.key, 2);
            EXPECT_EQ(TempDataFolders::readFile(save), kGood);
            EXPECT_EQ(TempDataFolders::readFile(folders.user() / "MoneyData.json.bak"), kGood);
            if (!killed || ::testing::Test::HasFailure())
                break;
        }
        EXPECT_GE(kills, 3) << "the repair takes several disk steps";
    }
}

} // namespace
