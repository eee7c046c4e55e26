// The managers are process-wide: every case runs in its own process.
#include "game/CultivateScene/Object/ItemRise.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/CultivateScene/UI/SceneUnlockPanel.h"
#include "support/game/ScenePanelStage.h"

namespace {

using scenepanels::ScenePanelStage;

// The stage's five items stand apart on the ground, held by the scene's effector as the scene files
// do, and the entrance has settled; the first item is then bought.
class ItemRiseTest : public ScenePanelStage {
protected:
    ItemRiseTest() : ScenePanelStage({"VFX"}) {}
    void SetUp() override
    {
        // Price and purse: buying the first item costs the 100 set here and leaves 900 of the
        // 1000.
        Scene(0).focus = 100;
        Money().focus = 1000;
        EnterScene();
        for (int i = 0; i < kItems; ++i) {
            engine::Transform* item = Item(i);
            // The items stand 2 units apart along x, from -4 to 4 for five items. Each is placed
            // before AddList, whose origin lists then hold this pose as the item's proper place.
            item->setPosition({2.0f * float(i) - 4.0f, 0.7f, 3.0f});
            item->setEulerAngles({0.0f, 15.0f * float(i), 0.0f});
            Effector()->AddList(item);
        }
        seconds(2.5);
        ui->ShowPanel<SceneUnlockPanel>(E_UILayer::Middle);
        frames(2);
        panel = Panel<SceneUnlockPanel>();
        ASSERT_NE(panel, nullptr);
    }
    static engine::Transform* Item(int i)
    {
        return CultivateSceneMgr::Instance()->itemSonList[std::size_t(i)]->transform();
    }
    // A running rise is recognised by its scene object named ItemRise, so the tests need no access
    // to the rise itself.
    static bool Rising() { return engine::GameObject::Find("ItemRise") != nullptr; }

    SceneUnlockPanel* panel = nullptr;
};

TEST_F(ItemRiseTest, ABoughtItemRisesFromBelowIntoExactlyItsPlaceWhileNothingMoreIsPaidOrSaved)
{
    const glm::vec3 place = Effector()->originLocationList[0];
    const glm::vec3 placeScale = Effector()->originScalesList[0];
    panel->btnFocus->press();
    // Read after the press, so whatever the purchase saved is already in these files; comparing
    // them again at the end shows that the rise itself writes nothing new.
    const std::string moneySaved = data.readFile(data.user() / "MoneyData.json");
    const std::string scenesSaved = data.readFile(data.user() / "SceneDataList.json");
    ASSERT_TRUE(Rising());

    float lastY = Item(0)->position().y;
    EXPECT_NEAR(lastY, place.y - ItemRise::kDepth, 1e-3f) << "it starts below its place";
    EXPECT_LT(Item(0)->localScale().x, placeScale.x);
    int frames_ = 0;
    // The frame limit keeps a rise that does not end from hanging the test.
    while (Rising() && frames_ < 100) {
        frames(1);
        ++frames_;
        float y = Item(0)->position().y;
        EXPECT_GE(y, lastY - 1e-4f) << "frame " << frames_;
        EXPECT_LE(y, place.y + 1e-4f) << "never above its place";
        lastY = y;
    }
    // Frames divided by frames per second give seconds, compared with kSeconds to within 0.1.
    EXPECT_NEAR(frames_ / float(engine::Time::targetFrameRate()), ItemRise::kSeconds, 0.1f);
    frames(2);
    EXPECT_LT(glm::distance(Item(0)->position(), place), 1e-4f);
    EXPECT_LT(glm::distance(Item(0)->localScale(), placeScale), 1e-4f);
    EXPECT_LT(glm::distance(Item(0)->eulerAngles(), Effector()->originRotationsList[0]), 1e-2f);
    EXPECT_EQ(Money().focus, 900);
    EXPECT_EQ(data.readFile(data.user() / "MoneyData.json"), moneySaved);
    EXPECT_EQ(data.readFile(data.user() / "SceneDataList.json"), scenesSaved);
}

TEST_F(ItemRiseTest, AtOneFrameASecondTheRiseIsOverAtTheNextFrames)
{
    // One frame now lasts a whole second, so the rise has to stop at its place instead of
    // overshooting with such a large step.
    engine::Time::setTargetFrameRate(1);
    const glm::vec3 place = Effector()->originLocationList[0];
    panel->btnFocus->press();
    frames(2);
    EXPECT_FALSE(Rising());
    EXPECT_LT(glm::distance(Item(0)->position(), place), 1e-4f);
}

TEST_F(ItemRiseTest, TwoQuickPurchasesRaiseBothItemsAndTheOthersStayPut)
{
    const glm::vec3 third = Item(2)->position();
    panel->btnFocus->press();
    frames(3);
    panel->btnFocus->press();
    // Counted from the second press, so the first rise, begun three frames earlier, has to be over
    // as well.
    seconds(ItemRise::kSeconds + 0.2);
    EXPECT_FALSE(Rising());
    for (int i = 0; i < 2; ++i)
        EXPECT_LT(glm::distance(Item(i)->position(), Effector()->originLocationList[std::size_t(i)]), 1e-4f) << i;
    EXPECT_LT(glm::distance(Item(2)->position(), third), 1e-4f);
}

TEST_F(ItemRiseTest, AnItemThatGoesMidRiseEndsTheRiseQuietly)
{
    panel->btnFocus->press();
    frames(2);
    // The rise has to notice that its item is gone and remove its own object within three frames.
    engine::Object::Destroy(Item(0)->gameObject());
    frames(3);
    EXPECT_FALSE(Rising());
}

} // namespace
