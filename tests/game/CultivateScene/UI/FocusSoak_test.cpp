#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdio>

#include "game/Framework/EventCenter/EventCenter.h"
#include "support/game/FocusPanels.h"

using focustest::FocusPanels;

namespace {

// Counts completed sessions.
class EndCount {
public:
    EndCount() { EventCenter::Instance()->AddEventListener<E_EventType::E_FocusEnd>(this, &EndCount::End); }
    int ends = 0;

private:
    void End() { ++ends; }
};

std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// Eight hours of 25-minute sessions and 5-minute rests with automatic focus, on the virtual clock:
// every session is paid in full, and the heap does not grow between the first hour and the eighth.
// Disabled in the per-case discovery: it runs on its own below a longer timeout (tests/CMakeLists.txt).
TEST(FocusSoak, DISABLED_EightHoursOfAutomaticSessionsPayExactlyAndKeepTheHeapFlat)
{
    struct Run : FocusPanels {
        void TestBody() override {}
        void go()
        {
            open(1500, 300, true);
            EndCount count;
            press("btuStartFocus");
            seconds(3600);
            std::size_t atOneHour = heapInUse();
            seconds(7 * 3600);
            std::size_t atEightHours = heapInUse();
            StartFocusPanel* p = focus();
            int running = p->phase != StartFocusPanel::Phase::Running ? 0 : p->focusTime - p->nowFocusTime;
            int paid = GameDataMgr::Instance()->moneyData.focus - 10000;
            // A cycle is 1500 s of focus and 300 s of rest: 16 of them in eight hours.
            EXPECT_EQ(count.ends, 16);
            EXPECT_EQ(paid, count.ends * 1500 + running);
            EXPECT_EQ(savedFile("MoneyData.json").find("\"focus\":" + std::to_string(10000 + paid)) !=
                          std::string::npos,
                      true);
            std::printf("focus paid %d over %d sessions; heap in use %zu B at 1 h, %zu B at 8 h\n", paid, count.ends,
                        atOneHour, atEightHours);
            EXPECT_LE(atEightHours, atOneHour + 256 * 1024) << "heap grew from the first hour to the eighth";
        }
    } run;
    run.go();
}

} // namespace
