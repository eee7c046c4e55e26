// The managers are process-wide: every case runs in its own process.
#include "game/BattleScene/UI/BattlePanel.h"

#include <gtest/gtest.h>

#include "engine/automation/AutomationRunner.h"
#include "engine/ui/Selectable.h"
#include "game/BattleScene/Object/PlayerBaseObject.h"
#include "game/BattleScene/UI/BattleOverPanel.h"
#include "game/BattleScene/UI/BattleReturnPanel.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "game/Framework/Music/MusicMgr.h"
#include "support/LogCapture.h"
#include "support/game/BattleStage.h"

namespace {

using battletest::BattleStage;
using battletest::Team;

// Cases for the battle panel with a one-fighter team standing still. They drive it from outside,
// by raising the win event, exhausting the fighter or pressing buttons, and read the outcome from
// the result text, the money in memory and the saved file.
class BattlePanelTest : public BattleStage {
protected:
    BattlePanelTest()
    {
        Open();
        auto team = Team({0});
        Battle().InitInfo(team);
        Squad().nowMoveDir = glm::vec3(0.0f);
        // The panel is fetched only after two frames, when it is up.
        frames(2);
        panel = Panel<BattlePanel>();
    }
    // Raises the win event directly, so no monster has to be beaten.
    static void Win() { EventCenter::Instance()->EventTrigger<E_EventType::E_Win>(); }
    // Gives an empty text while no result is up, so cases can compare without checking for the
    // panel first.
    static std::string Result()
    {
        auto* over = Panel<BattleOverPanel>();
        return over ? over->txtInfo->text() : "";
    }
    // Reads the file, not the money in memory, so it proves that saving happened. -1 means nothing
    // has been saved yet, which no key count can be confused with.
    int SavedKeys() const
    {
        auto file = data.user() / "MoneyData.json";
        return std::filesystem::exists(file) ? nlohmann::json::parse(data.readFile(file))["key"].get<int>() : -1;
    }
    static void Click(const std::string& path)
    {
        engine::GameObject* button = engine::AutomationRunner::find(path, true);
        ASSERT_NE(button, nullptr) << path;
        button->GetComponent<engine::Button>()->press();
    }
    BattlePanel* panel = nullptr;
};

TEST_F(BattlePanelTest, ExhaustionsTakeTheFightersFullHealthOffTheBarUntilNothingIsLeft)
{
    struct Case {
        int teamHealth;
        std::vector<float> bar; // after each exhaustion
        std::size_t lostAt;     // the exhaustion that loses (1-based)
    };
    engine::Log::setLevel(engine::LogLevel::Info);
    // One exhaustion takes 10. From 25 the bar goes 15, 5 and then 0, not -5, and the battle is
    // lost at the exhaustion that reaches 0.
    for (const Case& c : {Case{30, {20, 10, 0}, 3}, Case{25, {15, 5, 0}, 3}, Case{10, {0}, 1}}) {
        testsupport::LogCapture log;
        panel->sliderHpInit(c.teamHealth);
        // The previous row ended in a loss, which gives the battle up and leaves a result showing;
        // both are undone so this row can lose anew.
        Battle().surrender = false;
        ui->HidePanel<BattleOverPanel>();
        PlayerBaseObject* fighter = Fighter(0)->GetComponent<PlayerBaseObject>();
        for (std::size_t i = 0; i < c.bar.size(); ++i) {
            fighter->GetHit(kFighterHp);
            frames(1);
            EXPECT_EQ(panel->sliderHp->value(), c.bar[i]) << c.teamHealth << ", exhaustion " << i + 1;
            EXPECT_EQ(panel->txtHp->text(), std::to_string(int(c.bar[i])) + "/" + std::to_string(c.teamHealth))
                << "the label follows the bar";
            // Checks both directions: no loss shown before the deciding exhaustion, and a loss
            // shown from it on.
            EXPECT_EQ(Result() == BattlePanel::kLossText, i + 1 >= c.lostAt)
                << c.teamHealth << ", exhaustion " << i + 1;
        }
        EXPECT_TRUE(Battle().surrender);
        EXPECT_TRUE(log.contains(engine::LogLevel::Info, "士兵阵亡触发"));
        EXPECT_EQ(SavedKeys(), -1) << "a loss takes and pays nothing";
    }
}

TEST_F(BattlePanelTest, AWinPaysOneKeySavedAtOnceAndShowsTheResult)
{
    const int keys = GameDataMgr::Instance()->moneyData.key;
    Win();
    frames(2);
    EXPECT_EQ(GameDataMgr::Instance()->moneyData.key, keys + 1);
    // Memory and file must agree straight after the win, without any further step that saves.
    EXPECT_EQ(SavedKeys(), keys + 1);
    EXPECT_EQ(Result(), "胜利：获得1");
    // The battle goes on behind the result: a further win pays again.
    Win();
    frames(1);
    EXPECT_EQ(SavedKeys(), keys + 2);
}

TEST_F(BattlePanelTest, LeaveThenContinueReturnsToABattleThatCanNoLongerPay)
{
    const int keys = GameDataMgr::Instance()->moneyData.key;
    Click("BattlePanel/imgBk/btnQuit");
    frames(2);
    auto* dialog = Panel<BattleReturnPanel>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->txtInfo->text(), BattleReturnPanel::kApology);
    // Opening the dialog is already what gives the battle up; continuing closes it but does not
    // take that back.
    EXPECT_TRUE(Battle().surrender);
    Click("BattleReturnPanel/imgBk/btnContinue");
    frames(1);
    EXPECT_EQ(Panel<BattleReturnPanel>(), nullptr);
    EXPECT_NE(Panel<BattlePanel>(), nullptr);
    // The event still arrives, but a given-up battle answers it with neither a key nor a result.
    Win();
    frames(1);
    EXPECT_EQ(GameDataMgr::Instance()->moneyData.key, keys);
    EXPECT_EQ(Panel<BattleOverPanel>(), nullptr);
}

TEST_F(BattlePanelTest, AGivenUpBattleWithNothingLeftShowsItWasGivenUpUnlessItWasLost)
{
    const int keys = GameDataMgr::Instance()->moneyData.key;
    Click("BattlePanel/imgBk/btnQuit");
    frames(2);
    EXPECT_EQ(Panel<BattleReturnPanel>()->GetControl<engine::Text>("txtNote")->text(), "继续战斗不再获得奖励");
    Click("BattleReturnPanel/imgBk/btnContinue");
    frames(1);
    // Calls the ending directly, in place of playing until nothing is left.
    Battle().EndGivenUp();
    frames(2);
    EXPECT_EQ(Result(), BattlePanel::kGivenUpText);
    EXPECT_EQ(GameDataMgr::Instance()->moneyData.key, keys) << "giving up pays nothing";

    // Lost first: the loss stays the result.
    ui->HidePanel<BattleOverPanel>();
    // With the bar at one fighter's full health, a single exhaustion loses the battle.
    panel->sliderHpInit(kFighterHp);
    Fighter(0)->GetComponent<PlayerBaseObject>()->GetHit(kFighterHp);
    frames(2);
    // The same call as above, now after a loss: it must not replace the text already decided.
    Battle().EndGivenUp();
    frames(2);
    EXPECT_EQ(Result(), BattlePanel::kLossText);
}

TEST_F(BattlePanelTest, ALossWhileTheLeaveDialogIsOpenShowsTheResultOverIt)
{
    panel->sliderHpInit(kFighterHp);
    Click("BattlePanel/imgBk/btnQuit");
    frames(2);
    // The battle runs on behind the dialog, so a fighter can still be exhausted there.
    Fighter(0)->GetComponent<PlayerBaseObject>()->GetHit(kFighterHp);
    frames(2);
    EXPECT_EQ(Result(), BattlePanel::kLossText);
    // The result does not close the dialog; both are up together.
    EXPECT_NE(Panel<BattleReturnPanel>(), nullptr);
}

TEST_F(BattlePanelTest, TheOverlayPanelsPauseTheSoundEffectsWhileUp)
{
    // A win is the short way to bring up one of the overlay panels.
    Win();
    frames(2);
    ASSERT_NE(Panel<BattleOverPanel>(), nullptr);
    MusicMgr::Instance()->PlaySound("SFX_BasicAttack");
    EXPECT_EQ(MusicMgr::Instance()->SoundCount(), 0u) << "effects are dropped while the result is up";
}

TEST_F(BattlePanelTest, TheWaveLabelShowsWavesLeftOfAllWaves)
{
    // The first number is the waves left, the second the total, and they appear in that order.
    panel->UpdateWaveNum(3, 5);
    EXPECT_EQ(panel->txtWave->text(), "波数：3/5");
}

} // namespace
