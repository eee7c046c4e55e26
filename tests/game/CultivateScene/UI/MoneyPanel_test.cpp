#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/automation/ObjectQuery.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/CultivateScene/UI/EarningsPanel.h"
#include "game/CultivateScene/UI/MoneyPanel.h"
#include "game/CultivateScene/UI/RoleIntensifyPanel.h"
#include "game/CultivateScene/UI/SceneItem.h"
#include "game/CultivateScene/UI/SceneUnlockPanel.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "support/game/PanelStage.h"

namespace {

class MoneyPanelTest : public cashiertest::PanelStage {
protected:
    MoneyPanel* ShowMoney()
    {
        ui->ShowPanel<MoneyPanel>(E_UILayer::Middle);
        frames(2);
        return find<MoneyPanel>("MoneyPanel");
    }
    std::string label(const std::string& name) { return find<engine::Text>(name)->text(); }
    MoneyData& money() { return GameDataMgr::Instance()->moneyData; }
};

TEST_F(MoneyPanelTest, ANewInstallationShowsItsCurrenciesAndOneTapEarnsSixtySavedAtOnce)
{
    ASSERT_NE(ShowMoney(), nullptr);
    EXPECT_EQ(label("txtMoney"), "1万");
    EXPECT_EQ(label("txtFocus"), "1万");
    EXPECT_EQ(label("txtKey"), "1");
    EXPECT_TRUE(savedMoney().is_null()) << "showing alone saves nothing";

    ui->ShowPanel<EarningsPanel>(E_UILayer::Middle);
    frames(2);
    EXPECT_EQ(label("txtEarnings"), "赚钱金额：60");
    find<engine::Button>("EarningsPanel/imgBk/btnEarnings")->press();
    // Read before another frame runs: the tap itself wrote the file.
    EXPECT_EQ(savedMoney()["money"], 10060);
    EXPECT_EQ(money().money, 10060);

    // Enough taps to change what the label shows: 10000 + 17 × 60.
    for (int i = 1; i < 17; ++i)
        find<engine::Button>("EarningsPanel/imgBk/btnEarnings")->press();
    // The pill counts up to it; the record and the file have it at once.
    EXPECT_EQ(label("txtMoney"), "1万");
    seconds(1.0);
    EXPECT_EQ(label("txtMoney"), "1万1千");
    EXPECT_EQ(savedMoney()["money"], 11020);
}

// What a tap paid floats up over the panel: the amount really added, not the nominal one.
TEST_F(MoneyPanelTest, ATapFloatsWhatItPaidAndNothingWhenItPaidNothing)
{
    auto rewards = [] { return engine::ObjectQuery::parse("FloatingReward")->all(true); };
    struct Case {
        const char* what;
        int64_t money;
        bool hideCashier;
        const char* shown; // nullptr: no reward
    };
    for (Case c :
         {Case{"a plain tap", 10000, false, "+60"}, Case{"near the top of the range", INT64_MAX - 10, false, "+10"},
          Case{"at the top", INT64_MAX, false, nullptr}, Case{"the cashier away", 10000, true, nullptr}}) {
        SCOPED_TRACE(c.what);
        // Hidden first: a panel shown twice in a row listens twice.
        ui->HidePanel<MoneyPanel>();
        money().money = c.money;
        ASSERT_NE(ShowMoney(), nullptr);
        if (c.hideCashier)
            ui->HidePanel<MoneyPanel>();
        ui->ShowPanel<EarningsPanel>(E_UILayer::Middle);
        frames(2);
        find<engine::Button>("EarningsPanel/imgBk/btnEarnings")->press();
        frames(1);
        if (!c.shown) {
            EXPECT_TRUE(rewards().empty());
            continue;
        }
        ASSERT_EQ(rewards().size(), 1u);
        EXPECT_EQ(rewards()[0]->GetComponentInChildren<engine::Text>()->text(), c.shown);
        seconds(1.5);
        EXPECT_TRUE(rewards().empty()) << "gone after its second";
    }
}

// Quick taps float their "+60"s side by side rather than piled on one spot.
TEST_F(MoneyPanelTest, QuickTapsFloatTheirRewardsApart)
{
    ASSERT_NE(ShowMoney(), nullptr);
    ui->ShowPanel<EarningsPanel>(E_UILayer::Middle);
    frames(2);
    for (int i = 0; i < 3; ++i)
        find<engine::Button>("EarningsPanel/imgBk/btnEarnings")->press();
    frames(1);
    std::vector<engine::GameObject*> rewards = engine::ObjectQuery::parse("FloatingReward")->all(true);
    ASSERT_EQ(rewards.size(), 3u);
    std::vector<float> xs;
    for (engine::GameObject* reward : rewards)
        xs.push_back(reward->GetComponent<engine::RectTransform>()->worldRect().center().x);
    EXPECT_GT(std::abs(xs[0] - xs[1]), 10.0f);
    EXPECT_GT(std::abs(xs[0] - xs[2]), 10.0f);
    EXPECT_GT(std::abs(xs[1] - xs[2]), 10.0f);
}

// The upgrade panel as far as the cashier sees it: the record it reads the price from.
class UpgradePanelStub : public RoleIntensifyPanel {
public:
    void ShowMe() override {}
    void HideMe() override {}
};

// Each announced purchase is paid from its currency, shown and saved before the raise returns.
TEST_F(MoneyPanelTest, AnnouncedPurchasesArePaidShownAndSaved)
{
    money().money = 25000;
    money().focus = 12000;
    money().key = 3;
    ASSERT_NE(ShowMoney(), nullptr);

    SceneData scene(0, 0);
    scene.focus = 2500;
    scene.unlockKey = 2;
    // Inactive holders: only the records matter here, not the announcers' own behaviour.
    auto holder = [](const char* name) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->SetActive(false);
        return o;
    };
    auto* unlockPanel = holder("unlock")->AddComponent<SceneUnlockPanel>();
    unlockPanel->nowSceneData = &scene;
    auto* sceneRow = holder("row")->AddComponent<SceneItem>();
    sceneRow->sceneData = &scene;
    auto* upgradePanel = holder("upgrade")->AddComponent<UpgradePanelStub>();
    upgradePanel->roleData.nowExp = 14000;

    EventCenter* events = EventCenter::Instance();
    struct Purchase {
        const char* what;
        std::function<void()> announce;
        const char* field;
        int64_t saved;
        const char* labelName;
        const char* shown;
    };
    const std::vector<Purchase> purchases = {
        {"scene item", [&] { events->EventTrigger<E_EventType::E_SceneUnlockItem>(unlockPanel); }, "focus", 9500,
         "txtFocus", "9500"},
        {"scene", [&] { events->EventTrigger<E_EventType::E_SceneUnlock>(sceneRow); }, "key", 1, "txtKey", "1"},
        {"role upgrade", [&] { events->EventTrigger<E_EventType::E_UpgradeRole>(upgradePanel); }, "money", 11000,
         "txtMoney", "1万1千"},
    };
    for (const Purchase& p : purchases) {
        SCOPED_TRACE(p.what);
        p.announce();
        EXPECT_EQ(savedMoney()[p.field], p.saved);
        EXPECT_EQ(label(p.labelName), p.shown);
    }
    // Focus is paid from the panel's own copy, which the record follows.
    EXPECT_EQ(find<MoneyPanel>("MoneyPanel")->nowFocus, 9500);
    EXPECT_EQ(money().focus, 9500);
}

TEST_F(MoneyPanelTest, AHiddenPanelMakesNoAnnouncedPayments)
{
    ASSERT_NE(ShowMoney(), nullptr);
    ui->HidePanel<MoneyPanel>();
    EventCenter::Instance()->EventTrigger<E_EventType::E_MoneyClickEarnings>();
    EXPECT_EQ(money().money, 10000);
    EXPECT_TRUE(savedMoney().is_null());

    // Shown again, it listens once: one tap pays once.
    ui->ShowPanel<MoneyPanel>(E_UILayer::Middle);
    EventCenter::Instance()->EventTrigger<E_EventType::E_MoneyClickEarnings>();
    EXPECT_EQ(money().money, 10060);
}

// A balance at the top of its range stays there: a tap or the income never wraps it negative.
TEST_F(MoneyPanelTest, EarningsStopAtTheTopOfTheRange)
{
    money().money = INT64_MAX - 10;
    ASSERT_NE(ShowMoney(), nullptr);
    EventCenter::Instance()->EventTrigger<E_EventType::E_MoneyClickEarnings>();
    EXPECT_EQ(money().money, INT64_MAX);
    EXPECT_EQ(savedMoney()["money"], INT64_MAX);
    seconds(MoneyPanel::kEarningsPeriod + 0.5);
    EXPECT_EQ(money().money, INT64_MAX);
}

// The panel is shown again after every scene change; the minute income must not multiply with that.
TEST_F(MoneyPanelTest, OneMinuteIncomeRunsHoweverOftenThePanelIsShown)
{
    ASSERT_NE(ShowMoney(), nullptr);
    for (int i = 0; i < 3; ++i) {
        ui->HidePanel<MoneyPanel>();
        ui->ShowPanel<MoneyPanel>(E_UILayer::Middle);
        ui->ShowPanel<MoneyPanel>(E_UILayer::Middle);
    }
    seconds(59.5);
    EXPECT_EQ(money().money, 10000);
    seconds(1.0);
    EXPECT_EQ(money().money, 10060);
    EXPECT_EQ(savedMoney()["money"], 10060);
    EXPECT_EQ(find<engine::Text>("txtMoney")->text(), "1万");
    seconds(60.0);
    EXPECT_EQ(money().money, 10120);
}

TEST_F(MoneyPanelTest, TheIncomePaysNothingWhileThePanelIsHiddenAndKeepsItsRhythm)
{
    ASSERT_NE(ShowMoney(), nullptr);
    seconds(30.0);
    ui->HidePanel<MoneyPanel>();
    seconds(60.0);
    EXPECT_EQ(money().money, 10000);
    ui->ShowPanel<MoneyPanel>(E_UILayer::Middle);
    // The next payment comes on the old beat, 60 s after the missed one, not 60 s after this show.
    seconds(30.5);
    EXPECT_EQ(money().money, 10060);
}

TEST_F(MoneyPanelTest, ShowingReloadsTheFocusCopyFromTheRecord)
{
    MoneyPanel* panel = ShowMoney();
    ASSERT_NE(panel, nullptr);
    ui->HidePanel<MoneyPanel>();
    money().focus = 4321;
    ui->ShowPanel<MoneyPanel>(E_UILayer::Middle);
    EXPECT_EQ(panel->nowFocus, 4321);
    EXPECT_EQ(find<engine::Text>("txtFocus")->text(), "4321");
}

TEST_F(MoneyPanelTest, DestroyingThePanelSavesTheRecord)
{
    ASSERT_NE(ShowMoney(), nullptr);
    money().money = 777;
    ui->HidePanel<MoneyPanel>(true);
    frames(1);
    EXPECT_EQ(savedMoney()["money"], 777);
}

} // namespace
