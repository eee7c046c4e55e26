// Sessions recorded through the focus panel as they end, and the statistics panel over a known
// history: today, the week's bars, the month's heat map, totals, streaks, stepping and export.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/WallClock.h"
#include "engine/os/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/CultivateScene/UI/FocusStatsPanel.h"
#include "game/Data/FocusHistory.h"
#include "game/Data/FocusLog.h"
#include "support/game/FocusPanels.h"

namespace {

using focustest::FocusPanels;

// Builds an unpaused session that starts at the given time and earns one focus per second. The
// planned length stays 1500 s whatever the minutes, so planned and focused time can differ. The
// text must be a valid ISO 8601 time, since the parse result is dereferenced directly; its offset
// is kept in the record.
FocusSession PlannedAt(const char* iso, int minutes, FocusEnding ending = FocusEnding::Completed)
{
    engine::WallTime t = *engine::parseIso8601(iso);
    return FocusSession{.start = t.utc,
                        .end = t.utc + minutes * 60,
                        .offset = t.offset,
                        .planned = 1500,
                        .focused = minutes * 60,
                        .ending = ending,
                        .earned = minutes * 60};
}

class FocusStatsPanelTest : public FocusPanels {
protected:
    // The wall clock is shared by the whole process. Resetting it in the destructor also covers
    // tests that an ASSERT ends early, so a fixed date cannot leak into the next test.
    ~FocusStatsPanelTest() override { engine::WallClock::useSystemClock(); }

    // Reads the log back from disk, so the tests see what was really written rather than the
    // panel's state.
    std::vector<FocusSession> logged() { return FocusLog::Read(FocusHistory::LogPath()).sessions; }
    FocusStatsPanel* stats() { return panel<FocusStatsPanel>(); }
    std::string text(const std::string& name) { return stats()->GetControl<engine::Text>(name)->text(); }
    /// Opens the statistics on 2026-03-04 with the documents folder in the test's data; returns it.
    std::filesystem::path openStatsWithDocuments()
    {
        // The folder name is deliberately outside ASCII, which takes such a path through both the
        // export and its label. The variable outlives this helper, so each caller unsets it at its
        // end.
        const std::filesystem::path docs = data.root() / "文档";
        ::setenv("XDG_DOCUMENTS_DIR", docs.c_str(), 1);
        // The clock is set before the panels open, because this date decides what counts as today
        // and goes into the export's file name.
        engine::WallClock::startAt(*engine::parseIso8601("2026-03-04T10:00:00+08:00"));
        open(60, 60);
        openStats();
        return docs;
    }
    // Needs the focus panel open, since its button leads here. A failed ASSERT leaves only this
    // helper, not the calling test.
    void openStats()
    {
        press("btuStats");
        frames(3);
        ASSERT_TRUE(shown(stats()));
    }
};

TEST_F(FocusStatsPanelTest, EverySessionIsLoggedAsItEnds)
{
    engine::WallClock::startAt(*engine::parseIso8601("2026-03-02T09:00:00+08:00"));
    // One button starts, pauses, resumes and skips the rest, depending on the panel's phase, so
    // the order of presses below matters. 61 frames suffice to complete the 60 s session.
    open(60, 60);
    press("btuStartFocus");
    frames(61);
    press("btuStartFocus"); // skips the rest
    frames(2);
    press("btuStartFocus");
    frames(10);
    press("btuStartFocus"); // pauses
    frames(5);
    press("btuStartFocus");
    frames(5);
    // Ends the second session early, after one pause and a resume.
    press("btuReset");
    frames(2);
    press("btuStartFocus");
    frames(7);
    // Shutting down while the third session runs must log it as quit; the log is read only
    // afterwards.
    GameSetup::shutdown();

    std::vector<FocusSession> sessions = logged();
    ASSERT_EQ(sessions.size(), 3u);
    const FocusEnding endings[] = {FocusEnding::Completed, FocusEnding::Reset, FocusEnding::Quit};
    const int pauses[] = {0, 1, 0};
    std::int64_t earned = 0;
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        const FocusSession& s = sessions[i];
        EXPECT_EQ(s.ending, endings[i]) << i;
        EXPECT_EQ(s.pauses, pauses[i]) << i;
        EXPECT_EQ(s.planned, 60) << i;
        EXPECT_EQ(s.offset, 8 * 3600) << i;
        EXPECT_GT(s.focused, 0) << i;
        EXPECT_EQ(s.earned, s.focused) << "one focus a second";
        // The wall-clock span includes pauses, so it may exceed the focused time but never fall
        // below it.
        EXPECT_GE(s.end - s.start, s.focused) << i;
        if (i > 0) {
            EXPECT_GE(s.start, sessions[i - 1].end) << i;
        }
        earned += s.earned;
    }
    EXPECT_EQ(sessions[0].focused, 60);
    // 10000 is the starting balance, so the logged earnings must account for every focus added,
    // including those of the unfinished sessions.
    EXPECT_EQ(10000 + earned, GameDataMgr::Instance()->moneyData.focus) << "the log matches the focus paid";
}

TEST_F(FocusStatsPanelTest, AWeekOfHistoryAtAGlance)
{
    FocusSession brief = PlannedAt("2026-03-01T21:00:00+08:00", 1, FocusEnding::Reset);
    brief.focused = 40; // less than a minute: its bar says "<1", not "0"
    const std::vector<FocusSession> history = {
        PlannedAt("2026-02-27T20:00:00+08:00", 30),
        brief,
        PlannedAt("2026-03-02T09:00:00+08:00", 25),
        PlannedAt("2026-03-02T10:00:00+08:00", 25),
        PlannedAt("2026-03-02T14:00:00+08:00", 25),
        // Across midnight: it counts on Tuesday.
        PlannedAt("2026-03-03T23:50:00+08:00", 25),
        PlannedAt("2026-03-04T08:00:00+08:00", 60),
        PlannedAt("2026-03-04T09:10:00+08:00", 10, FocusEnding::Reset),
    };
    // The history is on disk before the panels open, so the statistics come from the log and not
    // from sessions run here.
    for (const FocusSession& s : history) {
        std::string error;
        ASSERT_TRUE(FocusLog::Append(data.user() / FocusLog::kFileName, s, error)) << error;
    }
    // This is a Wednesday, so the current week has three days so far, Monday to Wednesday.
    engine::WallClock::startAt(*engine::parseIso8601("2026-03-04T10:00:00+08:00"));
    open(60, 60);
    openStats();

    struct Label {
        const char* name;
        const char* text;
    };
    auto expectLabels = [this](std::initializer_list<Label> labels) {
        for (const Label& l : labels)
            EXPECT_EQ(text(l.name), l.text) << l.name;
    };
    // Reset sessions add time but not to the counts: today is 60 + 10 minutes with one session.
    // The week is 75 + 25 + 70 = 170 minutes, and over the three days so far that averages 56,
    // rounded down. Sunday's 40 seconds do not extend the streak. March begins on a Sunday and
    // rows begin on Monday, so day 1 is in cell 6 and day 31 in cell 36.
    expectLabels({{"txtTodayTotal", "1小时10分"},
                  {"txtTodayCount", "1"},
                  {"txtWeekRange", "本周 3月2日 - 3月8日"},
                  {"txtWeekTotal", "合计 2小时50分"},
                  {"txtWeekAverage", "日均 56分"},
                  {"txtBarValue0", "75"},
                  {"txtBarValue1", "25"},
                  {"txtBarValue2", "70"},
                  {"txtBarValue3", ""},
                  {"txtStreak", "3天"},
                  {"txtBestStreak", "3天"},
                  {"txtTotalHours", "3.3"},
                  {"txtTotalSessions", "6"},
                  {"txtMonth", "2026年3月"},
                  {"txtCell5", ""},
                  {"txtCell6", "1"},
                  {"txtCell36", "31"},
                  {"txtCell37", ""},
                  {"txtMonthTotal", "本月合计 2小时50分"}});
    // The tallest bar is Monday's, and Thursday has none.
    auto barHeight = [this](int i) {
        return stats()->GetControl<engine::Image>("imgBar" + std::to_string(i))->rectTransform()->sizeDelta().y;
    };
    // Heights follow the minutes: 75 on Monday, 70 on Wednesday, 25 on Tuesday.
    EXPECT_GT(barHeight(0), barHeight(2));
    EXPECT_GT(barHeight(2), barHeight(1));
    EXPECT_EQ(barHeight(3), 0.0f);
    // The current week is the last one that can be shown.
    EXPECT_FALSE(stats()->GetControl<engine::Button>("btnNextWeek")->interactable());

    press(stats(), "btnPrevWeek");
    // A past week is averaged over all seven days: 30 minutes and 40 seconds give 4 a day. Today's
    // total must not change with the week on display.
    expectLabels({{"txtWeekRange", "2月23日 - 3月1日"},
                  {"txtWeekTotal", "合计 30分"},
                  {"txtBarValue4", "30"},
                  {"txtBarValue6", "<1"},
                  {"txtWeekAverage", "日均 4分"},
                  {"txtTodayTotal", "1小时10分"}});
    press(stats(), "btnNextWeek");
    expectLabels({{"txtWeekRange", "本周 3月2日 - 3月8日"}});
    press(stats(), "btnPrevMonth");
    // February 2026 begins on a Sunday too, and has 28 days.
    expectLabels({{"txtMonth", "2026年2月"},
                  {"txtCell6", "1"},
                  {"txtCell33", "28"},
                  {"txtCell34", ""},
                  {"txtMonthTotal", "本月合计 30分"}});
    // Month and week are stepped separately, each with its own buttons.
    press(stats(), "btnNextMonth");
    expectLabels({{"txtMonth", "2026年3月"}});

    press(stats(), "btnBack");
    frames(2);
    EXPECT_FALSE(shown(stats()));
    EXPECT_TRUE(shown(focus()));
}

TEST_F(FocusStatsPanelTest, ExportSaysWhereTheTableWent)
{
    std::string error;
    ASSERT_TRUE(FocusLog::Append(data.user() / FocusLog::kFileName, PlannedAt("2026-03-04T08:00:00+08:00", 60), error));
    const std::filesystem::path docs = openStatsWithDocuments();
    press(stats(), "btnExport");
    const std::filesystem::path file = docs / "grove-focus-history-2026-03-04.csv";
    // The folder lies outside the home folder at this point, so the label shows the full path.
    EXPECT_EQ(text("txtExport"), "已导出到：" + file.string());

    // Under the home folder the line says "~".
    const char* home = std::getenv("HOME");
    // Copied into a string because changing the variable may invalidate the pointer that getenv
    // returned.
    const std::string savedHome = home ? home : "";
    ::setenv("HOME", data.root().c_str(), 1);
    press(stats(), "btnExport");
    EXPECT_EQ(text("txtExport"), "已导出到：~/文档/grove-focus-history-2026-03-04.csv");
    // A variable that was not set before must be removed again, not left as an empty string.
    if (home)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
    std::string table = testsupport::TempDataFolders::readFile(file);
    // The row keeps the session's own offset in both times, and shows 1500 s planned beside 3600 s
    // focused, as the helper built it.
    EXPECT_NE(table.find("2026-03-04T08:00:00+08:00,2026-03-04T09:00:00+08:00,1500,3600,0,完成,3600,0"),
              std::string::npos)
        << table;

    // A documents "folder" that is a file: the line says the export failed, nothing else changes.
    ::setenv("XDG_DOCUMENTS_DIR", file.c_str(), 1);
    press(stats(), "btnExport");
    // Only the beginning is compared, so the rest of the message is free to vary.
    EXPECT_TRUE(text("txtExport").starts_with("导出失败")) << text("txtExport");
    ::unsetenv("XDG_DOCUMENTS_DIR");
}

// Where the platform hands the file on as a download (the browser), the line names the download,
// not a path inside the page's own storage.
class DownloadingBackend : public engine::HeadlessPlatform {
public:
    // Returning true tells the export that the platform took the file, which selects the download
    // wording.
    bool handOver(const std::filesystem::path& file) override
    {
        handed.push_back(file);
        return true;
    }
    std::vector<std::filesystem::path> handed;
};

TEST_F(FocusStatsPanelTest, ExportHandedOnAsADownloadNamesTheDownload)
{
    DownloadingBackend browser;
    engine::Platform::install(&browser);
    const std::filesystem::path docs = openStatsWithDocuments();
    press(stats(), "btnExport");
    // The backend lives on this test's stack, so it must be uninstalled before the test returns.
    engine::Platform::install(nullptr);
    ::unsetenv("XDG_DOCUMENTS_DIR");
    const std::filesystem::path file = docs / "grove-focus-history-2026-03-04.csv";
    // The platform receives the full path, exactly once, while the label shows just the file name.
    EXPECT_EQ(browser.handed, std::vector<std::filesystem::path>{file});
    EXPECT_EQ(text("txtExport"), "已下载：grove-focus-history-2026-03-04.csv");
}

} // namespace
