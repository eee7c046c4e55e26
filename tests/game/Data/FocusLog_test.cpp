// The session log: lines written and read back, damaged logs met at start-up, and the open session
// recorded as it ends.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/WallClock.h"
#include "game/Data/FocusHistory.h"
#include "game/Data/FocusLog.h"
#include "game/Framework/Singleton/ManagerReset.h"
#include "support/LogCapture.h"
#include "support/TempDataFolders.h"

namespace {

namespace fs = std::filesystem;
using testsupport::LogCapture;
using testsupport::TempDataFolders;

// Two samples with the same ending differ only in start and end, so comparing whole sessions tells
// which line was read back.
FocusSession Sample(std::int64_t start, FocusEnding ending = FocusEnding::Completed)
{
    return FocusSession{.start = start,
                        .end = start + 1500,
                        .offset = 8 * 3600,
                        .planned = 1500,
                        .focused = 1490,
                        .pauses = 2,
                        .ending = ending,
                        .earned = 2980,
                        .scene = 1};
}

TEST(FocusLog, LinesRoundTrip)
{
    for (FocusEnding ending : {FocusEnding::Completed, FocusEnding::Reset, FocusEnding::Quit}) {
        FocusSession s = Sample(1767225600, ending);
        // This is -19800 seconds, five and a half hours behind UTC, so both the sign and the part
        // of an hour have to survive the round trip.
        s.offset = -5 * 3600 - 1800;
        std::string line = FocusLog::FormatLine(s);
        ASSERT_EQ(line.back(), '\n');
        // FormatLine ends its text with the newline, while ParseLine is given the bare line here
        // and in the cases below.
        line.pop_back();
        EXPECT_EQ(FocusLog::ParseLine(line), s) << line;
    }
}

TEST(FocusLog, LinesThatAreNotSessions)
{
    const std::string good = R"({"start":100,"end":200,"offset":0,"planned":60,"focused":60,"pauses":0,)"
                             R"("ending":"completed","earned":60,"scene":0})";
    // Fatal, because most of the rejected lines below are edits of this one: if it did not parse,
    // they would be turned down for the wrong reason.
    ASSERT_TRUE(FocusLog::ParseLine(good));
    struct Case {
        const char* what;
        std::string line;
        bool session;
    };
    // Each edit replaces the first match, so "100" is the value of start. The duplicate case cuts
    // off the closing brace and adds a second scene with a brace of its own. An offset of 90000
    // seconds would be 25 hours.
    const Case cases[] = {
        {"members in another order, spaces, an unknown member",
         R"( { "scene" : 2, "earned":1,"ending":"reset","pauses":1,"focused":5,"planned":60,"offset":3600,)"
         R"("end":200,"start":100, "note":"x" } )",
         true},
        {"cut short", good.substr(0, 40), false},
        {"a member missing", R"({"start":100,"end":200})", false},
        {"a member twice", good.substr(0, good.size() - 1) + R"(,"scene":1})", false},
        {"an unknown ending", std::string(good).replace(good.find("completed"), 9, "finished"), false},
        {"ends before it starts", std::string(good).replace(good.find("200"), 3, "050"), false},
        {"negative seconds", std::string(good).replace(good.find("\"focused\":60"), 12, "\"focused\":-1"), false},
        {"an offset no zone has", std::string(good).replace(good.find("\"offset\":0"), 10, "\"offset\":90000"), false},
        {"text after the object", good + "x", false},
        {"a number as text", std::string(good).replace(good.find("100"), 3, "\"100\""), false},
        {"garbage", "\x01\xff not json", false},
        {"empty object", "{}", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FocusLog::ParseLine(c.line).has_value(), c.session) << c.what;
}

// One log file and what Read must make of it: how many sessions it keeps, whether it drops an
// unfinished last line, and how many unreadable lines it moves to a separate file.
struct Damage {
    const char* what;
    std::string text;
    int kept;
    bool torn;
    int setAside;
};

TEST(FocusLog, DamagedLogsKeepEveryGoodLine)
{
    const std::string a = FocusLog::FormatLine(Sample(1000));
    const std::string b = FocusLog::FormatLine(Sample(5000));
    const std::string c = FocusLog::FormatLine(Sample(9000));
    // Dropped and set-aside lines are counted apart. In the last case a is kept, "nope" is set
    // aside and the ten characters of b are dropped as torn, giving 1, true, 1. Blank lines count
    // as neither, and a last line that lacks only its newline is still a whole session.
    const Damage cases[] = {
        {"whole", a + b + c, 3, false, 0},
        {"cut in the last line", a + b + c.substr(0, 30), 2, true, 0},
        {"only the last newline lost", a + b + c.substr(0, c.size() - 1), 3, false, 0},
        {"garbage in the middle", a + "{\"start\":oops\n" + b + "\x7f\x7f\n" + c, 3, false, 2},
        {"blank lines", a + "\n\n" + b, 2, false, 0},
        {"garbage and a torn end", a + "nope\n" + b.substr(0, 10), 1, true, 1},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        TempDataFolders folders;
        fs::path path = folders.user() / FocusLog::kFileName;
        TempDataFolders::writeFile(path, d.text);
        // Capturing has to begin before Read, which logs its warnings while it mends the file.
        LogCapture log;
        FocusLog::ReadResult read = FocusLog::Read(path);
        EXPECT_EQ(int(read.sessions.size()), d.kept);
        EXPECT_EQ(read.droppedTornLine, d.torn);
        EXPECT_EQ(read.setAsideLines, d.setAside);
        EXPECT_TRUE(read.error.empty()) << read.error;
        // An equality, so the cases without a torn line also prove that the warning stays away.
        EXPECT_EQ(log.contains(engine::LogLevel::Warning, "cut off"), d.torn);
        if (d.setAside > 0) {
            EXPECT_TRUE(log.contains(engine::LogLevel::Warning, read.setAsidePath.filename().string()));
            EXPECT_TRUE(read.setAsidePath.filename().string().starts_with("FocusLog.corrupt-"));
            std::string aside = TempDataFolders::readFile(read.setAsidePath);
            // Each line set aside keeps a newline of its own, so counting newlines counts lines:
            // two for "garbage in the middle".
            EXPECT_EQ(std::count(aside.begin(), aside.end(), '\n'), d.setAside) << aside;
        }

        // The mended log reads whole, and a new session lands on a line of its own.
        std::string error;
        // When only the last newline is lost, text appended directly after the closing brace of c
        // would join two sessions into one unreadable line. Four sessions on the second read show
        // that a newline came between them.
        ASSERT_TRUE(FocusLog::Append(path, Sample(20000), error)) << error;
        FocusLog::ReadResult again = FocusLog::Read(path);
        EXPECT_EQ(int(again.sessions.size()), d.kept + 1);
        EXPECT_FALSE(again.droppedTornLine);
        EXPECT_EQ(again.setAsideLines, 0);
        EXPECT_EQ(again.sessions.back(), Sample(20000));
    }
}

// A log that does not exist yet is an ordinary first start: no sessions and no error, and reading
// must not create the file.
TEST(FocusLog, MissingLogIsEmpty)
{
    TempDataFolders folders;
    FocusLog::ReadResult read = FocusLog::Read(folders.user() / FocusLog::kFileName);
    EXPECT_TRUE(read.sessions.empty());
    EXPECT_TRUE(read.error.empty());
    EXPECT_FALSE(fs::exists(folders.user() / FocusLog::kFileName));
}

TEST(FocusHistory, RecordsTheOpenSessionAsItEnds)
{
    TempDataFolders folders;
    const engine::WallTime start = *engine::parseIso8601("2026-03-02T09:00:00+08:00");
    // A fixed clock makes the recorded start and offset predictable. It is set before
    // BeginSession, whose moment becomes the session's start.
    engine::WallClock::startAt(start);
    FocusHistory* history = FocusHistory::Instance();
    history->EndSession(FocusEnding::Quit); // nothing open: nothing recorded
    history->BeginSession(1500, 2);
    history->AddFocusedSecond();
    history->AddFocusedSecond();
    history->AddEarned(6);
    history->AddPause();
    history->EndSession(FocusEnding::Reset);
    EXPECT_FALSE(history->HasOpenSession());
    // The clock is shared by the whole process, so it goes back to system time once the session
    // has ended.
    engine::WallClock::useSystemClock();

    FocusLog::ReadResult read = FocusLog::Read(FocusHistory::LogPath());
    // Exactly one line: had the first EndSession, called with nothing open, recorded anything,
    // there would be two.
    ASSERT_EQ(read.sessions.size(), 1u);
    const FocusSession& s = read.sessions[0];
    EXPECT_EQ(s.start, start.utc);
    EXPECT_EQ(s.offset, 8 * 3600);
    EXPECT_EQ(s.planned, 1500);
    EXPECT_EQ(s.focused, 2);
    EXPECT_EQ(s.earned, 6);
    EXPECT_EQ(s.pauses, 1);
    EXPECT_EQ(s.ending, FocusEnding::Reset);
    EXPECT_EQ(s.scene, 2);
    // The list in memory and the file must agree, so that a running game and its next start show
    // the same history.
    EXPECT_EQ(history->Sessions(), read.sessions);
}

// Something other than an ordinary file under the log's name would leave every later session
// unrecorded (appends never follow a link nor write to a FIFO): the log becomes a file of its own,
// keeping every session read through a link, whose target stays as it was.
TEST(FocusLog, ALinkOrAFifoUnderTheLogsNameBecomesALogOfItsOwn)
{
    const std::string a = FocusLog::FormatLine(Sample(1000));
    const std::string b = FocusLog::FormatLine(Sample(5000));
    // Here kept is the number of sessions readable through the planted entry. It also decides
    // whether the link's target is written at all: with 0 the link points at nothing.
    struct Planted {
        const char* what;
        int kept;
    };
    for (const Planted& p : {Planted{"a link to a log", 2}, Planted{"a link to nowhere", 0}, Planted{"a FIFO", 0}}) {
        SCOPED_TRACE(p.what);
        TempDataFolders folders;
        const fs::path path = folders.user() / FocusLog::kFileName;
        const fs::path target = folders.root() / "elsewhere.jsonl";
        if (p.kept > 0)
            TempDataFolders::writeFile(target, a + b);
        if (std::string(p.what) == "a FIFO")
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        else
            fs::create_symlink(target, path);

        LogCapture log;
        // Opening a FIFO for reading normally waits until a writer appears, and none does here, so
        // it matters that Read returns at all.
        EXPECT_EQ(int(FocusLog::Read(path).sessions.size()), p.kept);
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "FocusLog"));
        std::string error;
        ASSERT_TRUE(FocusLog::Append(path, Sample(20000), error)) << error;
        // symlink_status looks at the entry itself. A check that followed links would see the
        // target's ordinary file and pass even with the link still in place.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        // The link to a log ends with 2 + 1 = 3 sessions, the other two cases with only the
        // appended one.
        EXPECT_EQ(int(FocusLog::Read(path).sessions.size()), p.kept + 1);
        if (p.kept > 0) {
            EXPECT_EQ(TempDataFolders::readFile(target), a + b) << "the link's target is left as it was";
        }
    }
}

// The log holds any moment from year 0 to 9999, and a clock outside that is held to it: a session
// recorded while the clock reads 1969, year 0 or before is still there at the next start.
TEST(FocusHistory, SessionsOnAClockBefore1970AreRecordedAndReadBack)
{
    // The moment the clock is set to and the start expected in the log; they differ only when the
    // clock lies outside the range the log can hold.
    struct Clock {
        std::int64_t utc;
        std::int64_t recorded;
    };
    // The first two starts are in range and come back unchanged. -70000000000 seconds is some 2218
    // years before 1970, thus before year 0, and is held to kEarliest.
    for (const Clock c : {Clock{-14182940, -14182940}, Clock{FocusSession::kEarliest, FocusSession::kEarliest},
                          Clock{-70000000000, FocusSession::kEarliest}}) {
        SCOPED_TRACE(c.utc);
        TempDataFolders folders;
        engine::WallClock::startAt({c.utc, 0});
        FocusHistory* history = FocusHistory::Instance();
        history->BeginSession(60, 0);
        history->AddFocusedSecond();
        history->EndSession(FocusEnding::Completed);
        engine::WallClock::useSystemClock();

        LogCapture log;
        FocusLog::ReadResult read = FocusLog::Read(FocusHistory::LogPath());
        ASSERT_EQ(read.sessions.size(), 1u);
        EXPECT_EQ(read.sessions[0].start, c.recorded);
        // A start that FormatLine writes but ParseLine refuses would end up among the lines set
        // aside, and the session would be lost at the next start.
        EXPECT_EQ(read.setAsideLines, 0);
    }
}

// The focus of a session is paid every second, but the session reaches the log as it ends: one that
// a kill -9 cuts off is recorded at the next start as interrupted, with the seconds it paid.
TEST(FocusHistory, ASessionCutOffByAKillIsRecordedAtTheNextStartAsInterrupted)
{
    TempDataFolders folders;
    const engine::WallTime start = *engine::parseIso8601("2026-03-02T09:00:00+08:00");
    // The kill has to hit a process other than the test's own. The parent does not ask for
    // FocusHistory in this case until the child is dead, so its first call stands for the next
    // start of the game.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only the child's clock is changed, as memory is separate after a fork. The start the
        // parent later finds can therefore only have come from disk.
        engine::WallClock::startAt(start);
        FocusHistory* history = FocusHistory::Instance();
        history->BeginSession(1500, 2);
        // Three seconds at 2 each give the 3 focused seconds and the 6 earned that the parent
        // expects.
        for (int i = 0; i < 3; ++i) {
            history->AddEarned(2);
            history->AddFocusedSecond();
        }
        // The last call before the kill, with no EndSession after it. The parent still finds one
        // pause, so the open session must reach the disk at each change and not at some later
        // moment.
        history->AddPause();
        ::raise(SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that ended in any other way would not have been cut off, and the checks below would
    // mean nothing.
    ASSERT_TRUE(WIFSIGNALED(status));

    LogCapture log;
    const std::vector<FocusSession>& sessions = FocusHistory::Instance()->Sessions();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].ending, FocusEnding::Interrupted);
    EXPECT_EQ(sessions[0].start, start.utc);
    EXPECT_EQ(sessions[0].focused, 3);
    EXPECT_EQ(sessions[0].earned, 6);
    EXPECT_EQ(sessions[0].pauses, 1);
    EXPECT_EQ(sessions[0].scene, 2);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "interrupted"));
    // Once the session is in the log its open copy has to go, or the following start would find it
    // again.
    EXPECT_FALSE(fs::exists(FocusHistory::OpenPath()));
    // In the log for good, once: a later start reads it back and records nothing more.
    FocusLog::ReadResult read = FocusLog::Read(FocusHistory::LogPath());
    ASSERT_EQ(read.sessions.size(), 1u);
    EXPECT_EQ(read.sessions[0], sessions[0]);

    // Killed after the end was appended but before the open copy went: not recorded twice.
    TempDataFolders::writeFile(FocusHistory::OpenPath(), FocusLog::FormatLine(read.sessions[0]));
    pid_t again = ::fork();
    if (again == 0) {
        // The child inherits the parent's FocusHistory, already loaded. Without the reset
        // Instance() would hand that one back and never meet the planted open copy. Leaving
        // through _exit keeps the child from running the exit handlers and destructors it
        // inherited from the test.
        ManagerReset::ResetManagers();
        ::_exit(FocusHistory::Instance()->Sessions().size() == 1 && !fs::exists(FocusHistory::OpenPath()) ? 0 : 1);
    }
    ::waitpid(again, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Counted in the file too, since the child reported only the size of its list in memory and a
    // second line could have been appended to the log.
    EXPECT_EQ(FocusLog::Read(FocusHistory::LogPath()).sessions.size(), 1u);
}

} // namespace
