// The start-up check of grouped saves, on the folders a crash can leave behind.
#include "game/Framework/Json/SaveGroup.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/os/DurableFile.h"
#include "support/TempDataFolders.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDataFolders;
using Files = std::map<std::string, std::string>;

// Takes in every entry of the folder, so comparing the result with an expected map also catches a
// leftover `.new` file or journal, not just a wrong text.
Files Contents(const fs::path& folder)
{
    Files files;
    for (const std::string& name : TempDataFolders::list(folder))
        files[name] = TempDataFolders::readFile(folder / name);
    return files;
}

// The journal decides the outcome. If it parses and names only files inside the folder, each
// staged `.new` text replaces its file; otherwise the staged texts are dropped and the old files
// stay. In both outcomes no `.new` file and no journal may remain.
TEST(SaveGroupTest, StartUpFinishesAGroupWithAJournalAndDiscardsOneWithout)
{
    constexpr const char* kJournal = R"([{"file":"A.json","backup":"A.json.bak"},{"file":"B.json","backup":null}])";
    struct Case {
        const char* what;
        Files before;
        Files after;
    };
    // In the second case A.json has no `.new` left, so it must be skipped: backing it up again
    // would put a1 over a0 in A.json.bak. In the last case one bad name rejects the whole journal,
    // so A.json stays at a0 although its own entry is fine.
    const std::vector<Case> cases = {
        {"journal written, nothing renamed yet",
         {{"A.json", "a0"},
          {"A.json.new", "a1"},
          {"B.json", "b0"},
          {"B.json.new", "b1"},
          {"SaveGroup.journal", kJournal}},
         {{"A.json", "a1"}, {"A.json.bak", "a0"}, {"B.json", "b1"}}},
        {"journal written, first file renamed",
         {{"A.json", "a1"},
          {"A.json.bak", "a0"},
          {"B.json", "b0"},
          {"B.json.new", "b1"},
          {"SaveGroup.journal", kJournal}},
         {{"A.json", "a1"}, {"A.json.bak", "a0"}, {"B.json", "b1"}}},
        {"every file renamed, journal still there",
         {{"A.json", "a1"}, {"B.json", "b1"}, {"SaveGroup.journal", kJournal}},
         {{"A.json", "a1"}, {"B.json", "b1"}}},
        {"new texts staged, no journal yet",
         {{"A.json", "a0"}, {"A.json.new", "a1"}, {"B.json", "b0"}, {"B.json.new", "b1"}},
         {{"A.json", "a0"}, {"B.json", "b0"}}},
        {"journal that is not one",
         {{"A.json", "a0"}, {"A.json.new", "a1"}, {"SaveGroup.journal", "[{\"file\":"}},
         {{"A.json", "a0"}}},
        {"journal naming a file outside the folder",
         {{"A.json", "a0"},
          {"A.json.new", "a1"},
          {"SaveGroup.journal", R"([{"file":"../outside.json","backup":null},{"file":"A.json","backup":null}])"}},
         {{"A.json", "a0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDataFolders folders;
        // Bait for a recovery that follows `../outside.json`: it would find a staged text to move
        // there. The checks below need this text untouched and no outside.json beside it.
        TempDataFolders::writeFile(folders.root() / "outside.json.new", "planted");
        for (const auto& [name, text] : c.before)
            TempDataFolders::writeFile(folders.user() / name, text);
        SaveGroup::recover(folders.user());
        EXPECT_EQ(Contents(folders.user()), c.after);
        EXPECT_EQ(TempDataFolders::readFile(folders.root() / "outside.json.new"), "planted");
        EXPECT_FALSE(fs::exists(folders.root() / "outside.json"));
    }
}

TEST(SaveGroupTest, CommitReplacesEveryFileAndLeavesNoJournal)
{
    TempDataFolders folders;
    TempDataFolders::writeFile(folders.user() / "A.json", "a0");
    std::string error;
    // A.json exists and has a backup path, so a0 must end up in A.json.bak. B.json is new, and its
    // empty path asks for no backup.
    ASSERT_TRUE(SaveGroup::commit(
        folders.user(),
        {{folders.user() / "A.json", folders.user() / "A.json.bak", "a1"}, {folders.user() / "B.json", {}, "b1"}},
        error))
        << error;
    EXPECT_EQ(Contents(folders.user()), (Files{{"A.json", "a1"}, {"A.json.bak", "a0"}, {"B.json", "b1"}}));
}

// A disk that fills up before the journal is written leaves every file as it was.
TEST(SaveGroupTest, CommitThatFailsBeforeTheJournalChangesNothing)
{
    // Static, so the hook lambda can use it without a capture and still convert to a plain
    // function pointer.
    static int writesLeft;
    // With 0 the first write fails; with 1 the second does, so the commit must also clear away the
    // text it had already staged.
    for (int allowed : {0, 1}) {
        SCOPED_TRACE(allowed);
        TempDataFolders folders;
        TempDataFolders::writeFile(folders.user() / "A.json", "a0");
        TempDataFolders::writeFile(folders.user() / "B.json", "b0");
        writesLeft = allowed;
        DurableFile::setFaultHook([](const DurableFile::Operation& operation) {
            // The `||` stops early for other steps, so only writes use up the allowance: with 1,
            // the first write sees 1 > 0 and passes, the second sees 0 > 0 and is refused.
            return operation.step != DurableFile::Step::Write || writesLeft-- > 0;
        });
        std::string error;
        EXPECT_FALSE(SaveGroup::commit(
            folders.user(), {{folders.user() / "A.json", {}, "a1"}, {folders.user() / "B.json", {}, "b1"}}, error));
        // The hook outlasts this test unless cleared. The check above is an EXPECT, so a failure
        // there still reaches this line.
        DurableFile::setFaultHook(nullptr);
        EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
        EXPECT_EQ(Contents(folders.user()), (Files{{"A.json", "a0"}, {"B.json", "b0"}}));
    }
}

} // namespace
