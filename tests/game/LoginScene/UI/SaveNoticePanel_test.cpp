// The managers are process-wide: every case runs in its own process.
#include "game/LoginScene/UI/SaveNoticePanel.h"

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/Data/GameDataMgr.h"
#include "support/FileSizeLimit.h"
#include "support/game/PanelFixture.h"

namespace {

class SaveNoticePanelTest : public testsupport::PanelFixture {};

TEST_F(SaveNoticePanelTest, AStripShowsWhileSavingFailsAndGoesOnceASaveWorks)
{
    GameDataMgr* game = GameDataMgr::Instance();
    // Watching starts before the first save, and a save that works must not bring up the strip.
    SaveNoticePanel::Watch();
    game->SaveMoneyData();
    frames(3);
    EXPECT_FALSE(shown("SaveNoticePanel"));

    {
        // Eight bytes are too few for the money data, so saves inside this block fail; leaving the
        // block restores the old limit.
        testsupport::FileSizeLimit fullDisk(8);
        game->SaveMoneyData();
        frames(3);
        ASSERT_TRUE(shown("SaveNoticePanel"));
        EXPECT_EQ(find<engine::Text>("txtNotice")->text(), "暂时无法存档，请确认手机存储空间充足");
        EXPECT_EQ(engine::GameObject::Find("SaveNoticePanel")->transform()->parent()->gameObject()->name(), "System");
        // Still failing: still shown, and shown once.
        game->SaveMoneyData();
        frames(3);
        EXPECT_TRUE(shown("SaveNoticePanel"));
    }
    // The same call now succeeds, and that alone must take the strip away, with no click or
    // explicit hide.
    game->SaveMoneyData();
    frames(2);
    EXPECT_FALSE(shown("SaveNoticePanel"));
}

} // namespace
