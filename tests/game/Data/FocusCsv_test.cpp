// The exported table read back as a spreadsheet program reads it: one row a session, matching the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Data/FocusCsv.h"
#include "support/TempDataFolders.h"

namespace {

// Walks the text from one CRLF to the next and returns the unquoted cells of each row. A missing
// CRLF fails the check and ends the walk with the rows read so far. A line break inside a quoted
// cell would split its row, so scene names in these tests must hold none.
std::vector<std::vector<std::string>> ReadTable(std::string text)
{
    EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF")) << "a byte-order mark first";
    // The mark is three bytes long; left in place it would stick to the first header cell, and
    // rows[0] would not equal Header().
    text.erase(0, 3);
    std::vector<std::vector<std::string>> rows;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "every row ends with CRLF";
        if (end == std::string::npos)
            break;
        // Cells split at commas outside quotes; a quoted cell's doubled quotes are one quote.
        std::vector<std::string> cells(1);
        bool quoted = false;
        const std::string row = text.substr(at, end - at);
        // For the cell "溪谷竹林, ""新""" the first quote opens it, the comma inside is kept, and each
        // doubled quote adds one. Of the three quotes at the end, two make one quote and the third
        // closes the cell.
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (row[i] == '"' && quoted && i + 1 < row.size() && row[i + 1] == '"')
                cells.back() += row[++i];
            else if (row[i] == '"')
                quoted = !quoted;
            else if (row[i] == ',' && !quoted)
                cells.emplace_back();
            else
                cells.back() += row[i];
        }
        rows.push_back(cells);
        // Steps over both bytes of the CRLF. After the last row this equals text.size(), so the
        // closing CRLF does not yield an extra empty row.
        at = end + 2;
    }
    return rows;
}

TEST(FocusCsv, TableMatchesTheSessions)
{
    const std::vector<FocusSession> sessions = {
        {.start = 1772413200,
         .end = 1772414700,
         .offset = 8 * 3600,
         .planned = 1500,
         .focused = 1500,
         .pauses = 0,
         .ending = FocusEnding::Completed,
         .earned = 1500,
         .scene = 0},
        {.start = 1772500000,
         .end = 1772500400,
         .offset = -5 * 3600,
         .planned = 1500,
         .focused = 380,
         .pauses = 2,
         .ending = FocusEnding::Reset,
         .earned = 760,
         .scene = 3},
        {.start = 1772600000,
         .end = 1772600030,
         .offset = 0,
         .planned = 60,
         .focused = 30,
         .pauses = 0,
         .ending = FocusEnding::Quit,
         .earned = 30,
         .scene = 1},
    };
    testsupport::TempDataFolders folders;
    std::string error;
    // This moment is 04:55 UTC and 12:55 at its own offset, both on 4 March 2026, the date
    // expected in the file name.
    const engine::WallTime now{1772600100, 8 * 3600};
    // Scene 3 is not in this table: its id stands in the column.
    const FocusCsv::SceneName names = [](int scene) -> std::string {
        return scene == 0 ? "青青草原" : scene == 1 ? "溪谷竹林, \"新\"" : "";
    };
    std::filesystem::path path = FocusCsv::Export(sessions, names, folders.root() / "Documents" / "new", now, error);
    ASSERT_FALSE(path.empty()) << error;
    EXPECT_EQ(path.filename(), "grove-focus-history-2026-03-04.csv");

    auto rows = ReadTable(testsupport::TempDataFolders::readFile(path));
    // Fatal on a mismatch, because the loop reads rows[i + 1] and the checks after it index rows 1
    // to 3.
    ASSERT_EQ(rows.size(), sessions.size() + 1);
    EXPECT_EQ(rows[0], FocusCsv::Header());
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        const FocusSession& s = sessions[i];
        const auto& row = rows[i + 1];
        ASSERT_EQ(row.size(), FocusCsv::Header().size());
        std::optional<engine::WallTime> start = engine::parseIso8601(row[0]);
        std::optional<engine::WallTime> end = engine::parseIso8601(row[1]);
        ASSERT_TRUE(start && end) << row[0] << " " << row[1];
        // The instant and the offset are compared separately: one instant can be written with many
        // offsets, so an equal utc alone would not show that the session's local time was kept.
        EXPECT_EQ(start->utc, s.start);
        EXPECT_EQ(start->offset, s.offset) << "local time of the session";
        EXPECT_EQ(end->utc, s.end);
        EXPECT_EQ(row[2], std::to_string(s.planned));
        EXPECT_EQ(row[3], std::to_string(s.focused));
        EXPECT_EQ(row[4], std::to_string(s.pauses));
        EXPECT_EQ(row[5], FocusCsv::EndingCaption(s.ending));
        EXPECT_EQ(row[6], std::to_string(s.earned));
    }
    EXPECT_EQ(rows[1][7], "青青草原") << "the scene column names the scene";
    EXPECT_EQ(rows[2][7], "3");
    EXPECT_EQ(rows[3][7], "溪谷竹林, \"新\"") << "a name with a comma or a quote is quoted";
    EXPECT_EQ(rows[1][0], "2026-03-02T09:00:00+08:00");
}

TEST(FocusCsv, AFolderThatCannotBeMadeIsAnError)
{
    testsupport::TempDataFolders folders;
    testsupport::TempDataFolders::writeFile(folders.root() / "file", "x");
    std::string error;
    // The parent of "sub" is an ordinary file, so no folder can be made there. Failure shows as an
    // empty path together with a filled error text.
    EXPECT_TRUE(FocusCsv::Export({}, {}, folders.root() / "file" / "sub", {0, 0}, error).empty());
    EXPECT_FALSE(error.empty());
}

} // namespace
