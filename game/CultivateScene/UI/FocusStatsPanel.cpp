/*
 * Draws the focus history as figures, bars and a calendar. ShowMe fixes the current day, builds
 * one FocusStats from the recorded sessions and hands it to the four drawing methods; a week or
 * month step builds a new one and redraws only its own part. Days are whole day numbers in local
 * time, so ranges are plain integer arithmetic with both ends included. Export leaves the
 * statistics aside and passes the sessions themselves to FocusCsv.
 */
#include "game/CultivateScene/UI/FocusStatsPanel.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/os/DocumentsFolder.h"
#include "engine/os/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Captions.h"
#include "game/Data/FocusCsv.h"
#include "game/Data/FocusHistory.h"
#include "game/Data/GameDataMgr.h"
#include "game/Framework/UI/UIMgr.h"

namespace {

// The name of scene `id` in the scene table, or nothing for an id the table does not hold.
std::string SceneNameOf(int id)
{
    const std::vector<SceneInfo>& scenes = GameDataMgr::Instance()->sceneInfoLise;
    return id >= 0 && std::size_t(id) < scenes.size() ? scenes[std::size_t(id)].name : std::string();
}

engine::Color Hex(const char* hex)
{
    engine::Color color;
    engine::Color::parseHex(hex, color);
    return color;
}

// "1小时5分", "25分", "40秒": minutes once there is a minute, hours once there is an hour.
std::string Duration(std::int64_t seconds)
{
    // Zero falls through and reads as 0 minutes, so only a real length under a minute is given in
    // seconds. 3900 seconds become 65 minutes, then 1 hour 5 minutes; 7200 leaves out the minute
    // part.
    if (seconds > 0 && seconds < 60)
        return std::to_string(seconds) + Caption::kSecond;
    std::int64_t minutes = seconds / 60;
    if (minutes < 60)
        return std::to_string(minutes) + Caption::kMinute;
    return std::to_string(minutes / 60) + Caption::kHours +
           (minutes % 60 ? std::to_string(minutes % 60) + Caption::kMinute : "");
}

std::string MonthDay(std::int64_t day)
{
    engine::CivilDate date = engine::civilFromDays(day);
    return std::to_string(date.month) + Caption::kMonth + std::to_string(date.day) + Caption::kDay;
}

// The heat map's shades, from nothing to two hours and more.
engine::Color Shade(std::int64_t seconds)
{
    static const char* const kShades[] = {"#EFE6D8", "#CFE8C9", "#9CCF97", "#5FAE6A", "#2F7A45"};
    int minutes = int(seconds / 60);
    // Testing the seconds first gives even a 40-second day, which truncates to 0 minutes, the
    // first green instead of the empty shade. Each limit belongs to the darker shade: 1799 seconds
    // is level 1, 1800 is level 2.
    int level = seconds <= 0 ? 0 : minutes < 30 ? 1 : minutes < 60 ? 2 : minutes < 120 ? 3 : 4;
    return Hex(kShades[level]);
}

// `path` with the home folder written "~", as the line on screen has room for one line only.
std::string ShortPath(const std::filesystem::path& path, const std::optional<std::string>& home)
{
    std::string text = path.string();
    // The added slash keeps a home of /home/a from matching /home/ab, and the size test rules out
    // an empty home, which would match every absolute path. The slash itself is kept: /home/a/Docs
    // becomes ~/Docs.
    if (home && home->size() > 1 && text.starts_with(*home + "/"))
        return "~" + text.substr(home->size());
    return text;
}

template <typename T> T* Indexed(const FocusStatsPanel& panel, const char* prefix, int i)
{
    // Callers use the result without a null test, so the template needs a control for every index
    // they loop over, counted from 0.
    return panel.GetControl<T>(prefix + std::to_string(i));
}

} // namespace

void FocusStatsPanel::ShowMe()
{
    // ShowWeek and ShowMonth read these offsets, so they are reset before drawing; otherwise a
    // reopened panel would start at the period last browsed.
    weekBack = monthBack = 0;
    m_now = engine::WallClock::now();
    m_today = engine::dayOfLocalSeconds(m_now.local());
    // What the last reading of the log had to set aside, until the player exports or leaves.
    const FocusLog::ReadResult& read = FocusHistory::Instance()->LastRead();
    GetControl<engine::Text>("txtExport")
        ->setText(read.setAsideLines > 0 ? std::to_string(read.setAsideLines) + Caption::kLinesSetAside +
                                               read.setAsidePath.filename().string()
                                         : "");
    FocusStats stats(FocusHistory::Instance()->Sessions());
    ShowToday(stats);
    ShowWeek(stats);
    ShowMonth(stats);
    ShowTotals(stats);
}

void FocusStatsPanel::ClickBtn(const std::string& btnName)
{
    if (btnName == "btnBack") {
        UIMgr::Instance()->HidePanel<FocusStatsPanel>();
        return;
    }
    if (btnName == "btnExport") {
        Export();
        return;
    }
    if (btnName == "btnPrevWeek")
        ++weekBack;
    else if (btnName == "btnNextWeek")
        weekBack = std::max(0, weekBack - 1);
    else if (btnName == "btnPrevMonth")
        ++monthBack;
    else if (btnName == "btnNextMonth")
        monthBack = std::max(0, monthBack - 1);
    else
        return;
    FocusStats stats(FocusHistory::Instance()->Sessions());
    // Only the four step buttons get this far, so a name that does not end in "Week" is a month
    // button.
    if (btnName.ends_with("Week"))
        ShowWeek(stats);
    else
        ShowMonth(stats);
}

void FocusStatsPanel::ShowToday(const FocusStats& stats)
{
    FocusStats::Day today = stats.On(m_today);
    GetControl<engine::Text>("txtTodayTotal")->setText(Duration(today.seconds));
    GetControl<engine::Text>("txtTodayCount")->setText(std::to_string(today.completed));

    auto* line = GetControl<engine::Image>("imgTimeline");
    const float width = line->rectTransform()->sizeDelta().x;
    // Midnight on the local clock. Adding a session's own offset to its times puts them on the
    // same clock, so the difference is seconds into the day.
    const std::int64_t dayStart = m_today * 86400;
    std::vector<FocusSession> sessions = stats.SessionsOn(m_today);
    for (int i = 0; i < kTimelineSegments; ++i) {
        auto* segment = Indexed<engine::Image>(*this, "imgSeg", i);
        if (i >= int(sessions.size())) {
            // Zero width clears a segment that an earlier show with more sessions may have filled.
            segment->rectTransform()->setSizeDelta({0, 0});
            continue;
        }
        const FocusSession& s = sessions[std::size_t(i)];
        // The last segment also stands for the sessions after it, which get none of their own.
        std::int64_t from = std::clamp<std::int64_t>(s.start + s.offset - dayStart, 0, 86400);
        std::int64_t to =
            i == kTimelineSegments - 1 ? sessions.back().end + s.offset - dayStart : s.end + s.offset - dayStart;
        // Cuts a session that runs past midnight: from 23:30 to 00:20 gives 84600 to 87600, drawn
        // up to 86400. The start is clamped first because it is the lower bound here.
        to = std::clamp<std::int64_t>(to, from, 86400);
        float x = width * float(from) / 86400.0f;
        float w = std::max(6.0f, width * float(to - from) / 86400.0f);
        segment->rectTransform()->setAnchoredPosition({std::min(x, width - w), 0});
        segment->rectTransform()->setSizeDelta({w, 0});
        segment->setColor(Hex(s.ending == FocusEnding::Completed ? "#5FAE6A" : "#E3A857"));
    }
}

void FocusStatsPanel::ShowWeek(const FocusStats& stats)
{
    // Whole weeks are taken off the start of the current week, so each step lands on the same
    // weekday.
    const std::int64_t first = WeekStart(m_today) - 7 * std::int64_t(weekBack);
    const std::int64_t last = first + kWeekDays - 1;
    GetControl<engine::Text>("txtWeekRange")
        ->setText(weekBack == 0 ? Caption::kThisWeek + MonthDay(first) + " - " + MonthDay(last)
                                : MonthDay(first) + " - " + MonthDay(last));
    GetControl<engine::Button>("btnNextWeek")->setInteractable(weekBack > 0);

    // The tallest bar sets the scale, but never below one hour: if the best day has 20 minutes,
    // its bar fills a third of the track rather than all of it. The floor also keeps the divisor
    // above zero in a week without sessions.
    std::int64_t most = 60 * 60;
    for (std::int64_t d = first; d <= last; ++d)
        most = std::max(most, stats.On(d).seconds);
    for (int i = 0; i < kWeekDays; ++i) {
        std::int64_t seconds = stats.On(first + i).seconds;
        auto* bar = Indexed<engine::Image>(*this, "imgBar", i);
        float track = Indexed<engine::Image>(*this, "imgTrack", i)->rectTransform()->sizeDelta().y;
        // A short day still shows a stub above the empty track.
        float height = seconds <= 0 ? 0.0f : std::max(18.0f, track * float(seconds) / float(most));
        bar->rectTransform()->setSizeDelta({0, height});
        // Minutes; a day with less than one says so rather than "0".
        Indexed<engine::Text>(*this, "txtBarValue", i)
            ->setText(seconds <= 0   ? ""
                      : seconds < 60 ? "<1"
                                     : std::to_string(seconds / 60));
        // Can hold only while the current week is shown; in earlier weeks every name is set back
        // to the plain look.
        bool isToday = first + i == m_today;
        auto* name = Indexed<engine::Text>(*this, "txtWeekDay", i);
        name->setColor(Hex(isToday ? "#D9822B" : "#5B4636"));
        name->setFontStyle(isToday ? engine::FontStyle::Bold : engine::FontStyle::Normal);
    }
    std::int64_t total = stats.SecondsBetween(first, last);
    // The current week is averaged over the days that have begun.
    std::int64_t days = weekBack == 0 ? m_today - first + 1 : kWeekDays;
    GetControl<engine::Text>("txtWeekTotal")->setText(Caption::kWeekTotal + Duration(total));
    // The divisor is at least 1, as the week begins no later than today. On the third day of the
    // week a total of 90 minutes averages 30; a past week is divided by 7.
    GetControl<engine::Text>("txtWeekAverage")->setText(Caption::kDailyAverage + Duration(total / days));
}

void FocusStatsPanel::ShowMonth(const FocusStats& stats)
{
    // The cells below count from this value as day 1, so AddMonths has to return the first day of
    // the target month, not the matching day within it.
    const std::int64_t first = AddMonths(m_today, -monthBack);
    const engine::CivilDate date = engine::civilFromDays(first);
    const int length = engine::daysInMonth(date.year, date.month);
    GetControl<engine::Text>("txtMonth")
        ->setText(std::to_string(date.year) + Caption::kYear + std::to_string(date.month) + Caption::kMonth);
    GetControl<engine::Button>("btnNextMonth")->setInteractable(monthBack > 0);

    // Blank cells before day 1. A month starting on the third day of the week has a lead of 2, so
    // cell 2 shows 2 - 2 + 1 = 1. The longest case, 6 blanks and 31 days, needs 37 of the 42
    // cells.
    const int lead = int(first - WeekStart(first));
    for (int i = 0; i < kMonthCells; ++i) {
        auto* cell = Indexed<engine::Image>(*this, "imgCell", i);
        auto* number = Indexed<engine::Text>(*this, "txtCell", i);
        int dayOfMonth = i - lead + 1;
        if (dayOfMonth < 1 || dayOfMonth > length) {
            // Cells outside the month are reset too, or colours and numbers of the month shown
            // before would remain in them.
            cell->setColor(engine::Color{1, 1, 1, 0});
            number->setText("");
            continue;
        }
        std::int64_t day = first + dayOfMonth - 1;
        std::int64_t seconds = stats.On(day).seconds;
        cell->setColor(Shade(seconds));
        number->setText(std::to_string(dayOfMonth));
        // Numbers stay readable on the two darkest shades; today stands out in orange (pale on dark).
        const bool dark = seconds >= 60 * 60;
        // The one-hour limit behind `dark` is where Shade reaches its fourth colour; if one moves,
        // the other has to follow.
        number->setColor(Hex(day == m_today ? (dark ? "#FFD9A0" : "#D9822B") : dark ? "#FFFFFF" : "#5B4636"));
        number->setFontStyle(day == m_today ? engine::FontStyle::Bold : engine::FontStyle::Normal);
    }
    GetControl<engine::Text>("txtMonthTotal")
        ->setText(Caption::kMonthTotal + Duration(stats.SecondsBetween(first, first + length - 1)));
}

void FocusStatsPanel::ShowTotals(const FocusStats& stats)
{
    char hours[32];
    // Fixed to one decimal, so 5400 seconds read as 1.5.
    std::snprintf(hours, sizeof hours, "%.1f", double(stats.TotalSeconds()) / 3600.0);
    GetControl<engine::Text>("txtTotalHours")->setText(hours);
    GetControl<engine::Text>("txtTotalSessions")->setText(std::to_string(stats.TotalCompleted()));
    GetControl<engine::Text>("txtStreak")->setText(std::to_string(stats.CurrentStreak(m_today)) + Caption::kDays);
    GetControl<engine::Text>("txtBestStreak")->setText(std::to_string(stats.BestStreak()) + Caption::kDays);
}

void FocusStatsPanel::Export()
{
    auto* line = GetControl<engine::Text>("txtExport");
    // One snapshot serves both the folder lookup and the shortened path, so both refer to the same
    // home.
    const engine::DocumentsEnvironment env = engine::DocumentsEnvironment::current();
    std::filesystem::path folder = engine::documentsFolder(env);
    if (folder.empty()) {
        line->setText(Caption::kExportNoFolder);
        return;
    }
    std::string error;
    // An empty path signals failure, with the reason in `error`. The time is read anew because
    // m_now is the moment the panel was shown.
    std::filesystem::path path =
        FocusCsv::Export(FocusHistory::Instance()->Sessions(), &SceneNameOf, folder, engine::WallClock::now(), error);
    if (path.empty()) {
        engine::Log::error("FocusStatsPanel: the export failed: ", error);
        line->setText(Caption::kExportFailed + error);
        return;
    }
    // When the platform takes the file over, its name is enough; otherwise the line has to say
    // where the file lies.
    if (engine::Platform::handOver(path))
        line->setText(Caption::kDownloaded + path.filename().string());
    else
        line->setText(Caption::kExportedTo + ShortPath(path, env.home));
}
