// A purchase, an upgrade and an unlock, each killed at every step of its save sequence and then
// started again: the files agree (no price paid without the goods, no income rise lost) and load.
// The managers are process-wide: every case runs in its own process.
#include "game/Data/SaveTransaction.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/os/DurableFile.h"
#include "game/CultivateScene/UI/CultivateBotPanel.h"
#include "game/CultivateScene/UI/RoleIntensifyPanel.h"
#include "game/CultivateScene/UI/SceneItem.h"
#include "game/CultivateScene/UI/SceneSwitchPanel.h"
#include "game/CultivateScene/UI/SceneUnlockPanel.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "game/Framework/Json/JsonMgr.h"
#include "game/Framework/Json/SaveGroup.h"
#include "support/FileSizeLimit.h"
#include "support/game/ScenePanelStage.h"

namespace {

namespace fs = std::filesystem;
using scenepanels::ScenePanelStage;

int g_stepsLeft = 0;

// Ends the process, as a crash or a flat battery would, just before the chosen step touches the disk.
bool KillAtChosenStep(const DurableFile::Operation&)
{
    if (--g_stepsLeft == 0)
        ::raise(SIGKILL);
    return true;
}

// The upgrade panel as the cashier sees it: the payload that carries the role being upgraded.
class UpgradingPanel : public RoleIntensifyPanel {
public:
    void ShowMe() override {}
    void HideMe() override {}
};

// What a new start finds on disk, each file loaded as GameDataMgr loads it.
struct Restarted {
    MoneyData money;
    std::vector<SceneData> scenes;
    std::vector<RoleData> roles;
};

class SaveTransactionTest : public ScenePanelStage {
protected:
    SaveTransactionTest()
    {
        GameDataMgr* game = GameDataMgr::Instance();
        for (int i = 0; i < int(game->roleInfoLise.size()); ++i)
            game->roleDataList.push_back(RoleData(i, 1));
        Scene(0).focus = 100;
        Scene(0).money = 20;
        Money().focus = 250;
    }

    Restarted Restart()
    {
        JsonMgr* json = JsonMgr::Instance();
        json->FinishInterruptedGroup();
        Restarted found;
        LoadResult<MoneyData> money = json->TryLoadData<MoneyData>("MoneyData", false);
        LoadResult<std::vector<SceneData>> scenes = json->TryLoadData<std::vector<SceneData>>("SceneDataList", false);
        LoadResult<std::vector<RoleData>> roles = json->TryLoadData<std::vector<RoleData>>("RoleDataList", false);
        EXPECT_EQ(money.status, LoadStatus::Loaded) << money.error;
        EXPECT_EQ(scenes.status, LoadStatus::Loaded) << scenes.error;
        EXPECT_EQ(roles.status, LoadStatus::Loaded) << roles.error;
        for (const std::string& entry : testsupport::TempDataFolders::list(data.user())) {
            EXPECT_FALSE(entry.ends_with(".new")) << entry;
            EXPECT_NE(entry, SaveGroup::kJournal);
        }
        found.money = money.data;
        found.scenes = scenes.data;
        found.roles = roles.data;
        return found;
    }

    // Saves the state before the operation, then for k = 1, 2, ... runs `operation` in a child
    // process killed before its k-th disk step, until one run completes. After each run `isDone`
    // checks what a restart finds (its expectations are the invariants) and says whether the
    // operation took effect.
    void KillAtEveryStep(const std::function<void()>& operation, const std::function<bool(const Restarted&)>& isDone)
    {
        GameDataMgr* game = GameDataMgr::Instance();
        game->SaveMoneyData();
        game->SaveSceneDataList();
        game->SaveRoleDataList();
        const fs::path before = data.root() / "before";
        fs::copy(data.user(), before);

        int undone = 0, done = 0;
        for (int step = 1;; ++step) {
            SCOPED_TRACE("killed before disk step " + std::to_string(step));
            fs::remove_all(data.user());
            fs::copy(before, data.user());
            pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                g_stepsLeft = step;
                DurableFile::setFaultHook(&KillAtChosenStep);
                operation();
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            bool completed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            ASSERT_TRUE(completed || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL));

            bool tookEffect = isDone(Restart());
            (tookEffect ? done : undone) += 1;
            if (completed) {
                EXPECT_TRUE(tookEffect) << "the operation ran to its end but its saves were lost";
                break;
            }
            if (::testing::Test::HasFailure())
                break;
        }
        // Kills came both before and after the point where the operation counts as saved.
        EXPECT_GT(undone, 0);
        EXPECT_GT(done, 1);
    }
};

TEST_F(SaveTransactionTest, APurchaseKilledAtAnyStepIsWholeOrNotDone)
{
    EnterScene();
    ui->ShowPanel<SceneUnlockPanel>(E_UILayer::Middle);
    frames(2);
    SceneUnlockPanel* panel = Panel<SceneUnlockPanel>();
    ASSERT_NE(panel, nullptr);

    KillAtEveryStep([&] { panel->btnFocus->press(); },
                    [](const Restarted& after) {
                        int bought = after.scenes.at(0).nowNum;
                        EXPECT_TRUE(bought == 0 || bought == 1) << bought;
                        EXPECT_EQ(after.money.focus, 250 - 100 * bought) << "the price does not match the items bought";
                        EXPECT_EQ(after.money.moneyEarnings, 60 + 20 * bought)
                            << "the income does not match the items bought";
                        return bought == 1;
                    });
}

TEST_F(SaveTransactionTest, AnUpgradeKilledAtAnyStepIsWholeOrNotDone)
{
    EnterScene();
    auto* panel = engine::GameObject::Create("RoleIntensifyPanel")->AddComponent<UpgradingPanel>();
    RoleData& role = GameDataMgr::Instance()->roleDataList.at(0);
    const int64_t price = role.nowExp;
    ASSERT_GT(price, 0);

    // The order the upgrade panel keeps: the price is announced first, then the role list is saved.
    KillAtEveryStep(
        [&] {
            SaveTransaction transaction;
            panel->roleData = role;
            EventCenter::Instance()->EventTrigger<E_EventType::E_UpgradeRole>(panel);
            role = RoleData(0, role.nowLevel + 1);
            GameDataMgr::Instance()->SaveRoleDataList();
        },
        [&](const Restarted& after) {
            int level = after.roles.at(0).nowLevel;
            EXPECT_TRUE(level == 1 || level == 2) << level;
            EXPECT_EQ(after.money.money, 10000 - (level - 1) * price) << "the price does not match the level";
            return level == 2;
        });
}

TEST_F(SaveTransactionTest, AnUnlockKilledAtAnyStepIsWholeOrNotDone)
{
    EnterScene();
    ui->ShowPanel<CultivateBotPanel>(E_UILayer::Middle);
    ui->ShowPanel<SceneSwitchPanel>(E_UILayer::Bottom);
    frames(3);
    engine::GameObject* row = engine::GameObject::Find("SceneItem1");
    ASSERT_NE(row, nullptr);
    SceneItem* item = row->GetComponent<SceneItem>();
    const int price = Scene(1).unlockKey;
    Money().key = price;

    KillAtEveryStep([&] { item->btnSceneItem->press(); },
                    [&](const Restarted& after) {
                        bool unlocked = after.scenes.at(1).isUnlock;
                        EXPECT_EQ(after.money.key, unlocked ? 0 : price) << "the keys paid do not match the unlock";
                        return unlocked;
                    });
}

// Saves made while a transaction is open wait for its end; the last text of each file is the one
// written, and an inner transaction writes nothing of its own.
TEST_F(SaveTransactionTest, SavesWaitForTheOutermostTransactionAndKeepTheirLastText)
{
    GameDataMgr* game = GameDataMgr::Instance();
    const fs::path money = data.user() / "MoneyData.json";
    const fs::path scenes = data.user() / "SceneDataList.json";
    {
        SaveTransaction outer;
        Money().money = 1;
        game->SaveMoneyData();
        {
            SaveTransaction inner;
            Scene(0).nowNum = 3;
            game->SaveSceneDataList();
        }
        EXPECT_FALSE(fs::exists(money));
        EXPECT_FALSE(fs::exists(scenes));
        Money().money = 2;
        game->SaveMoneyData();
    }
    EXPECT_EQ(Saved("MoneyData")["money"], 2);
    EXPECT_EQ(Saved("SceneDataList")[0]["nowNum"], 3);
    EXPECT_FALSE(fs::exists(data.user() / SaveGroup::kJournal));

    // With none open, a save is written at once.
    Money().money = 3;
    game->SaveMoneyData();
    EXPECT_EQ(Saved("MoneyData")["money"], 3);
}

// A disk with room for the money file but not for the scene list: the purchase cannot be saved.
// The money saved alone afterwards (a tap, a second of focus, the quit) must not carry the price
// without the item; once there is room, the whole purchase lands.
TEST_F(SaveTransactionTest, APurchaseThatMeetsAFullDiskLandsWholeOnceThereIsRoom)
{
    EnterScene();
    ui->ShowPanel<SceneUnlockPanel>(E_UILayer::Middle);
    frames(2);
    SceneUnlockPanel* panel = Panel<SceneUnlockPanel>();
    ASSERT_NE(panel, nullptr);
    GameDataMgr* game = GameDataMgr::Instance();
    game->SaveMoneyData();
    game->SaveSceneDataList();
    const size_t moneySize = JsonMapper::toJson(Money()).size();
    ASSERT_GT(JsonMapper::toJson(GameDataMgr::Instance()->sceneDataList).size(), moneySize + 64);
    {
        testsupport::FileSizeLimit fullDisk(moneySize + 32);
        panel->btnFocus->press();
        EXPECT_TRUE(JsonMgr::Instance()->SavesFailing());
        for (int i = 0; i < 3; ++i) {
            Money().money += 60;
            game->SaveMoneyData();
            game->SaveMoneyDataFlushLater();
        }
        EXPECT_EQ(Saved("MoneyData")["focus"], 250) << "the price went to disk without the item";
        EXPECT_EQ(Saved("SceneDataList")[0]["nowNum"], 0);
    }
    Money().money += 60;
    game->SaveMoneyData();
    EXPECT_FALSE(JsonMgr::Instance()->SavesFailing());
    EXPECT_EQ(Saved("MoneyData")["focus"], 150);
    EXPECT_EQ(Saved("MoneyData")["moneyEarnings"], 80);
    EXPECT_EQ(Saved("MoneyData")["money"], 10000 + 4 * 60);
    EXPECT_EQ(Saved("SceneDataList")[0]["nowNum"], 1);
}

} // namespace
