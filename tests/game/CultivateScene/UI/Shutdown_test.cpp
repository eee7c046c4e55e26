/*
 * Checks what reaches the disk when the game ends. GameSetup::shutdown hides the open panels,
 * which saves the settings; destroying the world afterwards saves the money.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "support/game/FocusPanels.h"

namespace {

class ShutdownTest : public focustest::FocusPanels {
protected:
    int saved(const char* file, const std::string& member)
    {
        std::string text = savedFile(file);
        auto at = text.find("\"" + member + "\":");
        // The added 3 skips the two quotes and the colon around the member name, and stoi stops at
        // the first character after the number. A missing member gives -1.
        return at == std::string::npos ? -1 : std::stoi(text.substr(at + member.size() + 3));
    }
};

} // namespace

TEST_F(ShutdownTest, QuittingSavesWhatTheOpenPanelsShowThenWhatIsSavedOnDestruction)
{
    open(600, 300);
    press("btuSet");
    frames(2);
    ASSERT_TRUE(shown(settings()));
    press(settings(), "btuFocusAdd");
    press(settings(), "btuRestAdd");
    EXPECT_EQ(settings()->GetControl<engine::Text>("txtFocusTime")->text(), "专注 11分0秒");
    // Changed directly and not saved, so the later file check can find this sum only if the money
    // panel writes it.
    GameDataMgr::Instance()->moneyData.money += 7;
    int money = GameDataMgr::Instance()->moneyData.money;

    GameSetup::shutdown();
    EXPECT_FALSE(shown(settings()));
    EXPECT_FALSE(shown(panel<MoneyPanel>()));
    // One step on each length: 600 + 60 and 300 + 60.
    EXPECT_EQ(saved("FocusTimeData.json", "focusTime"), 660) << "the settings panel saves on hiding";
    EXPECT_EQ(saved("FocusTimeData.json", "restTime"), 360);

    engine::World::reset();
    EXPECT_EQ(saved("MoneyData.json", "money"), money) << "the money panel saves when it is destroyed";
}

TEST_F(ShutdownTest, WithNoPanelManagerNothingIsCreated)
{
    GameSetup::shutdown();
    // The canvas belongs to the panel manager, so finding one would mean that shutting down had
    // created the manager.
    EXPECT_EQ(engine::GameObject::Find("Canvas"), nullptr);
}
