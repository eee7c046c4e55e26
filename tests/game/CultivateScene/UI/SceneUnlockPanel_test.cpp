// The managers are process-wide: every case runs in its own process.
#include "game/CultivateScene/UI/SceneUnlockPanel.h"

#include <gtest/gtest.h>

#include "game/CultivateScene/UI/SceneSwitchPanel.h"
#include "support/LogCapture.h"
#include "support/game/ScenePanelStage.h"

namespace {

using scenepanels::ScenePanelStage;

class SceneUnlockPanelTest : public ScenePanelStage {
protected:
    // The current scene sells its items for 100 focus, each adding 20 to the minute income.
    SceneUnlockPanel* Open(int focus)
    {
        // Price and income are set before the scene is entered and the panel shown, so the first
        // texts already use them. Open overwrites both, so a test that needs other values must set
        // them after this call.
        Scene(0).focus = 100;
        Scene(0).money = 20;
        Money().focus = focus;
        EnterScene();
        ui->ShowPanel<SceneUnlockPanel>(E_UILayer::Middle);
        frames(2);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        SceneUnlockPanel* panel = Panel<SceneUnlockPanel>();
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    // Presses with no frame in between, so a test must run a frame itself before it reads the
    // button's refreshed state.
    static void Buy(SceneUnlockPanel* panel, int times)
    {
        for (int i = 0; i < times; ++i)
            panel->btnFocus->press();
    }
    // The active flags in list order. Purchases reveal items from the front, so after two of five
    // this gives true, true, false, false, false.
    static std::vector<bool> Shown()
    {
        std::vector<bool> shown;
        for (const auto& item : CultivateSceneMgr::Instance()->itemSonList)
            shown.push_back(item->activeSelf());
        return shown;
    }
};

TEST_F(SceneUnlockPanelTest, ShowsTheCurrentScenesProgressAndIncome)
{
    Scene(0).nowNum = 2;
    SceneUnlockPanel* p = Open(1000);
    // Two items at 20 each make 40. The total for all scenes stays at 60 although two items are
    // owned: it shows the running earnings, which a purchase raises, and is not summed again from
    // nowNum.
    EXPECT_EQ(p->txtScene->text(), "青青草原场景：40");
    EXPECT_EQ(p->txtSceneAll->text(), "全部场景：60");
    EXPECT_EQ(p->txtSliderScene->text(), "2/5");
    EXPECT_EQ(p->txtFocusValue->text(), "100");
    EXPECT_EQ(p->sliderScene->minValue, 0.0f);
    EXPECT_EQ(p->sliderScene->maxValue, 5.0f);
    EXPECT_EQ(p->sliderScene->value(), 2.0f);
    EXPECT_FALSE(p->unlockAll);
    EXPECT_EQ(p->nowDistanceEnd, kDistanceEnd);
    EXPECT_EQ(p->nowEffect, kAuthoredEffect);
}

// Every factor of the income at the top of its range: the text stops at the top too.
TEST_F(SceneUnlockPanelTest, AnIncomeBeyondItsRangeShowsTheTopOfIt)
{
    Scene(0).nowNum = 2147483647;
    SceneUnlockPanel* p = Open(1000);
    // These come after Open, which would set the money back to 20. Hiding and showing makes the
    // panel compute its text again, and p stays valid because a plain hide keeps the panel object.
    Scene(0).money = 2147483647;
    Scene(0).moneyRate = 2147483647;
    ui->HidePanel<SceneUnlockPanel>();
    ui->ShowPanel<SceneUnlockPanel>(E_UILayer::Middle);
    frames(2);
    // The product of such factors is far above 9223372036854775807, so the text must show that
    // limit and not a wrapped, possibly negative number.
    EXPECT_EQ(p->txtScene->text(), "青青草原场景：9223372036854775807");
}

TEST_F(SceneUnlockPanelTest, EachPurchasePaysFocusRaisesTheIncomeShowsTheItemAndSaves)
{
    // 250 focus pays for two items at 100 and leaves 50. The earnings start at 60 and go to 80,
    // then 100.
    SceneUnlockPanel* p = Open(250);
    Buy(p, 1);
    EXPECT_EQ(Money().focus, 150);
    EXPECT_EQ(Saved("MoneyData")["focus"], 150);
    EXPECT_EQ(Money().moneyEarnings, 80);
    EXPECT_EQ(Saved("MoneyData")["moneyEarnings"], 80);
    EXPECT_EQ(Saved("SceneDataList")[0]["nowNum"], 1);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(p->txtScene->text(), "青青草原场景：20");
    EXPECT_EQ(p->txtSceneAll->text(), "全部场景：80");
    EXPECT_EQ(p->txtSliderScene->text(), "1/5");
    EXPECT_EQ(p->sliderScene->value(), 1.0f);
    // Read with no frame after the press: the purchase itself refreshes the focus pill.
    EXPECT_EQ(engine::GameObject::Find("txtFocus")->GetComponent<engine::Text>()->text(), "150");

    frames(1);
    Buy(p, 1);
    EXPECT_EQ(Money().focus, 50);
    // The income rise is saved with the purchase, not left for the next money save.
    EXPECT_EQ(Saved("MoneyData")["moneyEarnings"], 100);
    EXPECT_EQ(Money().moneyEarnings, 100);
    EXPECT_EQ(p->txtSliderScene->text(), "2/5");
    EXPECT_EQ(p->txtScene->text(), "青青草原场景：40");
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false, false, false}));
}

TEST_F(SceneUnlockPanelTest, BuyingStopsWhileTheFocusIsBelowThePrice)
{
    SceneUnlockPanel* p = Open(250);
    Buy(p, 2);
    frames(1);
    // The 50 left is below the price of 100. The button follows the balance once a frame, so the
    // check needs the frame before it, and the extra press then changes nothing.
    EXPECT_FALSE(p->btnFocus->interactable());
    Buy(p, 1);
    EXPECT_EQ(Money().focus, 50);
    EXPECT_EQ(Scene(0).nowNum, 2);

    // A balance equal to the price is enough to buy.
    Money().focus = 100;
    frames(1);
    EXPECT_TRUE(p->btnFocus->interactable());
}

TEST_F(SceneUnlockPanelTest, AFocusBalanceThatFellSinceTheLastFrameBuysNothing)
{
    SceneUnlockPanel* p = Open(250);
    // No frame runs between the drop to 40 and the press, so the button is still enabled from the
    // 250. The purchase has to check the balance itself and not rely on the disabled button.
    Money().focus = 40;
    p->btnFocus->press();
    EXPECT_EQ(Money().focus, 40);
    EXPECT_EQ(Scene(0).nowNum, 0);
    // A refused purchase does not even write the scene file.
    EXPECT_FALSE(std::filesystem::exists(data.user() / "SceneDataList.json"));
}

TEST_F(SceneUnlockPanelTest, ThePanelOpensWithTheButtonDisabledBelowThePrice)
{
    Scene(0).focus = 100;
    Money().focus = 99;
    EnterScene();
    SceneUnlockPanel* seen = nullptr;
    // The state is checked inside the callback, before the test's later frames could correct it:
    // the button must be disabled when the panel is handed over. 99 is one below the price.
    ui->ShowPanel<SceneUnlockPanel>(E_UILayer::Middle, engine::Delegate<SceneUnlockPanel*>([&](SceneUnlockPanel* p) {
                                        seen = p;
                                        EXPECT_FALSE(p->btnFocus->interactable());
                                    }));
    frames(2);
    // Without this the test would pass when the callback never ran, since the expectation inside
    // it would be skipped.
    ASSERT_NE(seen, nullptr);
}

TEST_F(SceneUnlockPanelTest, TheLastPurchaseCompletesTheSceneAndKeepsTheButtonPressable)
{
    SceneUnlockPanel* p = Open(10000);
    // Five items at 100 take 500 from 10000, and five times 20 lifts the earnings from 60 to 160.
    Buy(p, kItems);
    frames(1);
    EXPECT_EQ(p->txtFocusValue->text(), "解锁完毕");
    EXPECT_EQ(p->txtSliderScene->text(), "5/5");
    EXPECT_TRUE(p->unlockAll);
    EXPECT_EQ(Money().focus, 9500);
    EXPECT_EQ(Money().moneyEarnings, 160);
    EXPECT_EQ(Saved("SceneDataList")[0]["nowNum"], 5);
    EXPECT_EQ(Shown(), std::vector<bool>(kItems, true));
    // Complete even with no focus left: the button now plays the wave, which costs nothing.
    Money().focus = 0;
    frames(1);
    EXPECT_TRUE(p->btnFocus->interactable());
}

TEST_F(SceneUnlockPanelTest, ACompleteSceneOpensWithTheWaveButton)
{
    // No purchase happens here: completeness has to be worked out from the saved count when the
    // panel opens.
    Scene(0).nowNum = kItems;
    SceneUnlockPanel* p = Open(0);
    EXPECT_TRUE(p->unlockAll);
    EXPECT_EQ(p->txtFocusValue->text(), "解锁完毕");
    EXPECT_EQ(p->txtSliderScene->text(), "5/5");
}

TEST_F(SceneUnlockPanelTest, TheWaveRisesForTwoSecondsSettlesForTwoAndPaysNothing)
{
    Scene(0).nowNum = kItems;
    SceneUnlockPanel* p = Open(10000);
    seconds(2.5); // the entrance has put the scenery in place
    TransformEffector* e = Effector();
    // The wave starts from this resting value and returns to it. The midpoints below are computed
    // from it, so the entrance has to be over first.
    ASSERT_EQ(e->effect, -kDistanceEnd);
    std::string scenesBefore = data.readFile(data.user() / "SceneDataList.json");

    p->btnFocus->press();
    EXPECT_TRUE(p->isTransformEffector);
    EXPECT_FALSE(p->btnFocus->interactable());
    EXPECT_EQ(Scene(0).nowNum, kItems);
    // The wave moves evenly from -kDistanceEnd to this peak and back. Half way, after one second
    // up or one second down, the effect is the resting value plus half the distance to the peak.
    const float peak = kAuthoredEffect + SceneUnlockPanel::kWavePeak;
    seconds(1.0);
    EXPECT_NEAR(e->effect, -kDistanceEnd + 0.5f * (peak + kDistanceEnd), 0.5f);
    seconds(1.0);
    EXPECT_NEAR(e->effect, peak, 0.5f);
    seconds(1.0);
    EXPECT_NEAR(e->effect, -kDistanceEnd + 0.5f * (peak + kDistanceEnd), 0.5f);
    EXPECT_FALSE(p->btnFocus->interactable());
    seconds(1.0);
    // One more frame after the four seconds lets the step that ends the wave run, whatever
    // rounding the summed frame times carry.
    frames(1);
    EXPECT_FALSE(p->isTransformEffector);
    EXPECT_TRUE(p->btnFocus->interactable());
    // Compared exactly, unlike the values on the way: the wave must end on the resting value
    // itself, so that waves do not add up a drift.
    EXPECT_EQ(e->effect, -kDistanceEnd);
    EXPECT_EQ(p->nowTime, 0.0f);

    EXPECT_EQ(Money().focus, 10000);
    EXPECT_EQ(Scene(0).nowNum, kItems);
    // The whole file is compared with its text from before the press, so playing the wave must not
    // change any saved scene value.
    EXPECT_EQ(data.readFile(data.user() / "SceneDataList.json"), scenesBefore);

    // The step left the update hub with the wave: nothing drives the effect any more.
    e->effect = 5.0f;
    frames(10);
    EXPECT_EQ(e->effect, 5.0f);
}

TEST_F(SceneUnlockPanelTest, ASecondWaveRunsAtTheSameSpeed)
{
    Scene(0).nowNum = kItems;
    SceneUnlockPanel* p = Open(0);
    seconds(2.5);
    for (int wave = 0; wave < 2; ++wave) {
        SCOPED_TRACE("wave " + std::to_string(wave + 1));
        p->btnFocus->press();
        // Elapsed time left over from the first wave, or a second registration of its step, would
        // move the peak away from two seconds.
        seconds(2.0);
        EXPECT_NEAR(Effector()->effect, kAuthoredEffect + SceneUnlockPanel::kWavePeak, 0.5f);
        seconds(2.0);
        frames(1);
        EXPECT_TRUE(p->btnFocus->interactable());
    }
}

TEST_F(SceneUnlockPanelTest, TheWaveOutlivesItsSceneAndItsPanel)
{
    Scene(0).nowNum = kItems;
    SceneUnlockPanel* p = Open(0);
    p->btnFocus->press();
    frames(3);
    // The effector goes first and the panel second, both in mid-wave. The five seconds that follow
    // are longer than the whole wave, so a step still using either object would run into it here.
    engine::Object::Destroy(engine::GameObject::Find("transformEffector"));
    frames(3);
    ui->HidePanel<SceneUnlockPanel>(true);
    seconds(5.0);
    EXPECT_EQ(Panel<SceneUnlockPanel>(), nullptr);
}

TEST_F(SceneUnlockPanelTest, SwitchSceneHidesThisPanelAndOpensTheListOnTheBottomLayer)
{
    SceneUnlockPanel* p = Open(0);
    engine::GameObject::Find("btnSwitchScene")->GetComponent<engine::Button>()->press();
    frames(2);
    // The panel is hidden, not destroyed, so p may still be used.
    EXPECT_FALSE(p->gameObject()->activeSelf());
    SceneSwitchPanel* list = Panel<SceneSwitchPanel>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->transform()->parent()->gameObject()->name(), "Bottom");
}

TEST_F(SceneUnlockPanelTest, ACurrentSceneOutsideTheListIsReportedAndSellsNothing)
{
    // The capture must exist before the panel is shown, because the error is logged on the way in.
    testsupport::LogCapture log;
    Scene(0).nowSceneId = 9;
    EnterScene();
    ui->ShowPanel<SceneUnlockPanel>(E_UILayer::Middle);
    frames(3);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "SceneUnlockPanel: the saved current scene 9"));
    SceneUnlockPanel* p = Panel<SceneUnlockPanel>();
    ASSERT_NE(p, nullptr);
    // The panel still opens but holds no scene data, so code that uses nowSceneData has to allow
    // for null.
    EXPECT_EQ(p->nowSceneData, nullptr);
}

} // namespace
