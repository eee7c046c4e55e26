// Each currency pill shows the whole amount text at the edge of every unit, on one line and no
// smaller than its least size (12 pixels on a 360-pixel-wide phone).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/CultivateScene/UI/MoneyPanel.h"
#include "game/Framework/Util/TextUtil.h"
#include "support/game/PanelStage.h"

namespace {

class MoneyPillsTest : public cashiertest::PanelStage {};

TEST_F(MoneyPillsTest, EveryPillShowsTheWholeTextAtTheEdgeOfEachUnit)
{
    struct Case {
        int64_t amount;
        const char* text;
        bool int32; // also a focus and key amount
    };
    // The amounts sit on both sides of each change of wording: 9999 is still plain digits and
    // 10000 becomes 1万. Digits below the smallest part shown are dropped, not rounded, so 1234567
    // gives 123万4千. A larger unit does not start at its first whole amount: 100000000 still reads
    // 10000万.
    const Case cases[] = {
        {9999, "9999", true},
        {10000, "1万", true},
        {1001520, "100万1千", true},
        {1234567, "123万4千", true},
        {99999999, "9999万9千", true},
        {100000000, "10000万", true},
        {123456789, "1亿2千万", true},
        {2147483647, "21亿4千万", true},
        {999999999999, "9999亿9千万", false},
        {1000000000000, "10000亿", false},
        {9999999999999999, "9999兆9千亿", false},
        {999999999999999999, "99京9千兆", false},
        {std::numeric_limits<int64_t>::max(), "9百京2十京", false},
    };
    ui->ShowPanel<MoneyPanel>(E_UILayer::Middle);
    frames(2);
    for (const char* pill : {"txtMoney", "txtFocus", "txtKey"}) {
        auto* label = find<engine::Text>(pill);
        ASSERT_NE(label, nullptr) << pill;
        engine::Canvas* canvas = label->gameObject()->GetComponentInParent<engine::Canvas>();
        for (const Case& c : cases) {
            // Focus and key amounts are 32-bit, so the wider cases run for the money pill alone.
            // Building a std::string makes this compare characters, not pointers.
            if (pill != std::string("txtMoney") && !c.int32)
                continue;
            const std::string text =
                c.int32 ? TextUtil::GetBigDataToString(int32_t(c.amount)) : TextUtil::GetBigDataToString(c.amount);
            ASSERT_EQ(text, c.text);
            label->setText(text);
            // The canvas lays the new text out here, so the line count and shown size must be read
            // after this call.
            canvas->drawList();
            EXPECT_EQ(label->lineCount(), 1) << pill << " " << c.text;
            // 36 units at three units to the pixel are the 12 pixels of the least size.
            EXPECT_GE(label->shownFontSize(), 36.0f) << pill << " " << c.text;
        }
    }
}

} // namespace
