// The focus statistics panel, opened over the focus panel: today (total, sessions completed and a
// timeline of the day), a week of bars, a month as a heat map, all-time totals and streaks, and the
// export of the whole history as a spreadsheet. Weeks and months step back and forth up to now.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/WallClock.h"
#include "game/Data/FocusStats.h"
#include "game/Framework/UI/BasePanel.h"

class FocusStatsPanel : public BasePanel {
public:
    /// Bars, heat-map cells and timeline segments the template provides.
    static constexpr int kWeekDays = 7;
    static constexpr int kMonthCells = 42;
    static constexpr int kTimelineSegments = 24;

    /// Weeks and months before the current one shown now (0: the current ones).
    int weekBack = 0;
    int monthBack = 0;

    /// Reads the history and shows today, the current week and the current month.
    void ShowMe() override;
    void HideMe() override {}

protected:
    /// "btnBack", "btnPrevWeek", "btnNextWeek", "btnPrevMonth", "btnNextMonth", "btnExport".
    void ClickBtn(const std::string& btnName) override;

private:
    void ShowToday(const FocusStats& stats);
    void ShowWeek(const FocusStats& stats);
    void ShowMonth(const FocusStats& stats);
    void ShowTotals(const FocusStats& stats);
    void Export();

    // Now and its local day, fixed at each show so every figure agrees.
    engine::WallTime m_now;
    std::int64_t m_today = 0;
};
