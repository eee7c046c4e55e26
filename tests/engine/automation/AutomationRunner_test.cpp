// Sections: fixtures; running scripts; parsing and loading; rows.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/automation/AutomationRunner.h"
#include "engine/core/Application.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "support/TempDataFolders.h"
#include "support/ui/UiFixture.h"

using namespace engine;

namespace {

// --- fixtures ------------------------------------------------------------------------------------

class AutomationFixture : public testsupport::UiFixture {
protected:
    /// Runs `script` frame by frame as the program's loop does; returns the runner's exit code.
    int run(const std::string& script, std::string* failure = nullptr)
    {
        // The name given here is what the messages put before the line number, as in
        // "test.script:2", so the tests below can search for it.
        auto runner = AutomationRunner::parse(script, "test.script");
        EXPECT_TRUE(runner.ok()) << runner.error();
        // Without a runner there is nothing to step. -1 differs from the 0 and 1 the callers
        // compare with, so their own check fails as well.
        if (!runner.ok())
            return -1;
        // The cap keeps a script that never finishes from hanging the test. The loop counter hides
        // the inherited frame(), hence `this->`. The runner steps inside the frame's callback, one
        // step a frame.
        for (int frame = 0; frame < 500 && !runner->finished(); ++frame)
            this->frame([&] { runner->step(); });
        // Fails when the loop ended at the cap of 500 frames and not because the script was done.
        EXPECT_TRUE(runner->finished());
        // Filled in after a passing run too. Callers that only want the exit code leave the
        // pointer null.
        if (failure)
            *failure = runner->failure();
        return runner->exitCode();
    }
};

// A small scene with two buttons of the same name: "btnOk" under Panel, which comes first and
// counts its clicks, and another under Other. A script that says just "btnOk" therefore means the
// first as long as it is active.
class AutomationTest : public AutomationFixture {
protected:
    void SetUp() override
    {
        // Order, sizes and positions matter to the tests: Panel stands before Other, and btnOk is
        // 300 x 100 at 200 above the panel's centre. In a window of 1080 x 1920 that is (390,
        // 1110)-(690, 1210). btnHidden starts inactive, and Other's button has no label.
        canvas(R"([
          {"name": "Panel", "transform": {"type": "RectTransform", "sizeDelta": [800, 800]},
           "children": [
             {"name": "btnOk", "transform": {"type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [300, 100]},
              "components": [{"type": "Image"}, {"type": "Button"}],
              "children": [{"name": "Label", "transform": {"type": "RectTransform"}, "components": [{"type": "Text", "text": "确定"}]}]},
             {"name": "txtCount", "transform": {"type": "RectTransform"}, "components": [{"type": "Text", "text": "0"}]},
             {"name": "btnHidden", "active": false, "transform": {"type": "RectTransform"}, "components": [{"type": "Button"}]}]},
          {"name": "Other", "transform": {"type": "RectTransform"},
           "children": [{"name": "btnOk", "transform": {"type": "RectTransform"}, "components": [{"type": "Button"}]}]}
        ])");
        // Each press shows up twice, in the label for `expect-text` and in `clicks` for the test
        // itself. The count goes up before it is written, so the first press shows "1".
        find("Panel/btnOk")->GetComponent<Button>()->onClick.add(Delegate<>([this] {
            find("Panel/txtCount")->GetComponent<Text>()->setText(std::to_string(++clicks));
        }));
    }
    // Every test gets a fresh fixture and so starts at 0, but several run() calls within one test
    // add up.
    int clicks = 0;
};

// --- running scripts -----------------------------------------------------------------------------

TEST_F(AutomationTest, ClicksThroughThePointerAndChecksTexts)
{
    // Both names lead to the same button, so the count reaches 2. btnOk has no text of its own:
    // `expect-text` finds 确定 on its child Label.
    EXPECT_EQ(run("click btnOk\nclick Panel/btnOk\nexpect-text txtCount 2\nexpect-text btnOk 确定\n"
                  "expect-active btnHidden false\nexpect-interactable btnOk true\nquit\n"),
              0);
    // Checked apart from the label, so the script's own view of the count is not the only
    // evidence.
    EXPECT_EQ(clicks, 2);
}

// Calls the lookup directly, without a script. With `true` it passes over inactive objects.
TEST_F(AutomationTest, PathSuffixesPickTheFirstActiveMatchInHierarchyOrder)
{
    EXPECT_EQ(AutomationRunner::find("btnOk", true), find("Panel/btnOk"));
    // Both buttons are called "btnOk", so only the parent's name tells which one was found.
    EXPECT_EQ(AutomationRunner::find("Other/btnOk", true)->transform()->parent()->gameObject()->name(), "Other");
    // A longer suffix may reach up to the canvas at the root and still mean the same object.
    EXPECT_EQ(AutomationRunner::find("Canvas/Panel/btnOk", true), find("Panel/btnOk"));
    EXPECT_EQ(AutomationRunner::find("anel/btnOk", true), nullptr) << "whole names only";
    // With the first match inactive, the same name falls through to the next one in the hierarchy,
    // the button under Other.
    find("Panel/btnOk")->SetActive(false);
    EXPECT_EQ(AutomationRunner::find("btnOk", true)->transform()->parent()->gameObject()->name(), "Other");
}

// A click goes where the pointer would go, so whatever lies on top of the button blocks it. The
// command then fails and names the cover; it does not press the button regardless.
TEST_F(AutomationTest, ACoveredControlIsRefusedAndNotPressed)
{
    GameObject* cover = GameObject::CreateWith<RectTransform>("cover");
    // Added to Panel after btnOk and centred on it. At 1000 x 1000 it reaches 500 each way, well
    // past the button, which ends 150 to the side and 250 up.
    cover->transform()->setParent(find("Panel")->transform(), false);
    // The cast holds because the object was created with a RectTransform.
    static_cast<RectTransform*>(cover->transform())->setSizeDelta({1000, 1000});
    cover->AddComponent<Image>();
    std::string failure;
    EXPECT_EQ(run("click btnOk\n", &failure), 1);
    EXPECT_NE(failure.find("expected: \"btnOk\" in reach of the pointer"), std::string::npos) << failure;
    EXPECT_NE(failure.find("found:    covered by \"Panel/cover\""), std::string::npos) << failure;
    // The refusal must come before the press: a click that was both reported and carried out would
    // leave 1 here.
    EXPECT_EQ(clicks, 0);
}

TEST_F(AutomationTest, AFailedExpectationNamesTheLineWhatWasExpectedAndWhatWasFound)
{
    std::string failure;
    EXPECT_EQ(run("click btnOk\nexpect-text txtCount 5\nclick btnOk\n", &failure), 1);
    EXPECT_NE(failure.find("test.script:2: expect-text txtCount 5"), std::string::npos) << failure;
    EXPECT_NE(failure.find("expected: \"5\""), std::string::npos) << failure;
    EXPECT_NE(failure.find("found:    \"1\""), std::string::npos) << failure;
    EXPECT_EQ(clicks, 1) << "the run stops at the failure";
    // A failed script also asks the application to quit with the same exit code, so the failure
    // reaches whoever started the program.
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(Application::exitCode(), 1);

    // An object that exists but is inactive gets its own message, different from the "none" for a
    // name that matches nothing.
    EXPECT_EQ(run("click btnHidden\n", &failure), 1);
    EXPECT_NE(failure.find("only inactive ones"), std::string::npos) << failure;
    // txtCount is a plain text without a Button, so it cannot pass as interactable.
    EXPECT_EQ(run("expect-interactable txtCount true\n", &failure), 1);
}

// The button sits 150..250 above the panel's centre and the label around the centre, both inside the panel.
TEST_F(AutomationTest, ExpectApartComparesTheRectanglesOnScreen)
{
    // The button starts at 150 and the label ends well below that, so they do not touch. Both
    // orders are tried because the answer must not depend on which name comes first.
    EXPECT_EQ(run("expect-apart btnOk txtCount\nexpect-apart txtCount Panel/btnOk\n"), 0);
    struct Case {
        const char* script;
        const char* found;
    };
    // The button lies wholly inside the panel, so the overlap is the button's full size, 300 x
    // 100. The other two cases show that a missing or inactive object fails the check and does not
    // count as being apart.
    for (Case c : {Case{"expect-apart Panel btnOk\n", "found:    an overlap of 300 x 100 pixels"},
                   Case{"expect-apart btnOk btnHidden\n", "found:    only inactive ones"},
                   Case{"expect-apart btnNone btnOk\n", "found:    none"}}) {
        std::string failure;
        EXPECT_EQ(run(c.script, &failure), 1) << c.script;
        EXPECT_NE(failure.find(c.found), std::string::npos) << failure;
    }
}

// The window is 1080 × 1920 with the panel (800 × 800) in its middle; each case moves one thing.
TEST_F(AutomationTest, ExpectInsideChecksTheWidgetAndItsControlsAgainstTheWindow)
{
    // A list scrolled so that one row lies far below the window: the row is out of view, not out of reach.
    GameObject* view = build(R"({"name": "View", "transform": {"type": "RectTransform", "sizeDelta": [400, 200]},
        "components": [{"type": "RectMask"}],
        "children": [{"name": "btnRow", "transform": {"type": "RectTransform", "anchoredPosition": [0, -3000]},
                      "components": [{"type": "Button"}]}]})");
    // Under Panel, the view and its row become part of what `expect-inside Panel` looks at.
    view->transform()->setParent(find("Panel")->transform(), false);
    // The row's centre is at 960 - 3000 = -2040, far outside the window, yet the check passes
    // because the view's mask hides it.
    EXPECT_EQ(run("expect-inside Panel\nexpect-inside btnOk\n"), 0);
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* found;
    };
    const Case cases[] = {
        {"a button pushed past the top edge",
         [this] {
             // The centre moves to 960 + 1000 = 1960. Half the height of 100 on each side gives
             // 1910 to 2010, past the top edge at 1920.
             rect("Panel/btnOk")->setAnchoredPosition({0, 1000});
         },
         "found:    \"btnOk\" at (390, 1910)-(690, 2010)"},
        {"the panel wider than the window",
         [this] {
             // Half of 1200 on each side of the centre at 540 gives -60 to 1140, so it sticks out
             // on both sides.
             rect("Panel")->setSizeDelta({1200, 800});
         },
         "found:    \"Panel\" at (-60, 560)-(1140, 1360)"},
        {"a row in view but past the left edge",
         [this] {
             // The view's centre moves to x = 540 - 500 = 40, and the view then spans -160 to 240.
             rect("Panel/View")->setAnchoredPosition({-500, 0});
             // Back at the view's centre the row is no longer masked away, so now it counts. Its
             // width of 100 around x = 40 gives -10 to 90.
             rect("Panel/View/btnRow")->setAnchoredPosition({0, 0});
         },
         "found:    \"btnRow\" at (-10, 910)-(90, 1010)"},
    };
    for (const Case& c : cases) {
        c.change();
        std::string failure;
        EXPECT_EQ(run("expect-inside Panel\n", &failure), 1) << c.what;
        EXPECT_NE(failure.find("expected: \"Panel\" and its controls inside the window (0, 0)-(1080, 1920)"),
                  std::string::npos)
            << failure;
        EXPECT_NE(failure.find(c.found), std::string::npos) << c.what << ": " << failure;
        // Everything is put back, whichever case ran, so that the next case again differs from the
        // passing layout in one thing only.
        rect("Panel/btnOk")->setAnchoredPosition({0, 200});
        rect("Panel")->setSizeDelta({800, 800});
        rect("Panel/View")->setAnchoredPosition({0, 0});
        rect("Panel/View/btnRow")->setAnchoredPosition({0, -3000});
    }
}

// The label shows "0" and the button's world position is its canvas position: a counted number and a
// moving object are checked against ranges.
TEST_F(AutomationTest, ExpectNumberAndExpectPositionCheckRanges)
{
    // The leading plus sign has to be read as part of the number, the way a gain is often shown.
    find("Panel/txtCount")->GetComponent<Text>()->setText("+60");
    // Laid out before the position is read, so that `y` is the place the script will find too.
    layout();
    float y = find("Panel/btnOk")->transform()->position().y;
    // std::to_string keeps six decimals. The margin of 1 on each side is far wider than that
    // rounding, so the range surely holds `y`.
    std::string inside = std::to_string(y - 1.0f) + " " + std::to_string(y + 1.0f);
    // The range 60 to 60 passes only if both ends belong to it.
    EXPECT_EQ(
        run("expect-number txtCount 60 60\nexpect-number txtCount 0 100\nexpect-position btnOk y " + inside + "\n"), 0);
    // `script` is a std::string here because one case is put together from the measured position.
    struct Case {
        std::string script;
        const char* found;
    };
    // btnOk#1 is the button under Other, which has no text at all, while plain btnOk shows a text
    // that is no number: two different messages. The range y + 5 to y + 9 lies wholly above the
    // button.
    const Case cases[] = {
        {"expect-number txtCount 61 100\n", "found:    +60"},
        {"expect-number btnOk#1 0 1\n", "shows no text"},
        {"expect-number btnOk 0 1\n", "\"确定\", not a number"},
        {"expect-position btnOk y " + std::to_string(y + 5.0f) + " " + std::to_string(y + 9.0f) + "\n", "found:    y "},
        {"expect-position btnHidden x 0 1\n", "found:    only inactive ones"},
    };
    for (const Case& c : cases) {
        std::string failure;
        EXPECT_EQ(run(c.script, &failure), 1) << c.script;
        EXPECT_NE(failure.find(c.found), std::string::npos) << failure;
    }
}

// The hidden button shows after a few frames, or never: wait-for goes on once it is there, and fails
// with what it found once its time is up.
TEST_F(AutomationTest, WaitForGoesOnOnceTheObjectIsActiveAndFailsWhenItsTimeIsUp)
{
    struct Case {
        const char* script;
        int showsAtFrame; // -1: never
        int exitCode;
        const char* found;
    };
    // The cases cover an object that appears in time, one already there with no time to wait, one
    // that stays hidden and a name that matches nothing. The last two waits must run out before
    // the loop's 500 frames do.
    const Case cases[] = {
        {"wait-for btnHidden 30\nexpect-active btnHidden true\n", 5, 0, ""},
        {"wait-for btnOk 0\nexpect-text txtCount 0\n", -1, 0, ""},
        {"wait-for btnHidden 0.5\nquit\n", -1, 1, "expected: an active \"btnHidden\" within 0.5 seconds"},
        {"wait-for btnNone 0.2\n", -1, 1, "found:    none"},
    };
    for (const Case& c : cases) {
        // The first case leaves the button active. Unless it is hidden again, the later wait for
        // it would succeed at once.
        find("Panel/btnHidden")->SetActive(false);
        // Stepped here and not through run(), because the button has to be switched on between two
        // frames of the script.
        auto runner = AutomationRunner::parse(c.script, "test.script");
        ASSERT_TRUE(runner.ok()) << runner.error();
        for (int frame = 0; frame < 500 && !runner->finished(); ++frame) {
            // Switched on before the step of the same frame, so that step can already see it.
            if (frame == c.showsAtFrame)
                find("Panel/btnHidden")->SetActive(true);
            this->frame([&] { runner->step(); });
        }
        ASSERT_TRUE(runner->finished()) << c.script;
        EXPECT_EQ(runner->exitCode(), c.exitCode) << c.script << runner->failure();
        EXPECT_NE(runner->failure().find(c.found), std::string::npos) << runner->failure();
    }
}

// --- parsing and loading -------------------------------------------------------------------------

TEST(AutomationParse, UnknownCommandsAndMalformedLinesAreClearErrors)
{
    // `line` is a std::string so that it can hold a zero byte.
    struct Case {
        std::string line;
        const char* message;
    };
    // Bytes count from 1: "frames 2" takes eight, so the zero byte is the ninth, and "click "
    // takes six, so the escape byte is the seventh. The zero byte's case gives its length, as a
    // plain literal would end there. Forms a general number reader may accept, such as 1e3 for a
    // count, or nan, inf and 0x10, are refused.
    const Case cases[] = {
        {"clik btnOk", "test.script:2: unknown command \"clik\""},
        {std::string("frames 2\0", 9), "test.script:2: the line holds the control byte \"\\x00\" at byte 9"},
        {"click \x1b[2JbtnOk", "control byte \"\\x1B\" at byte 7"},
        {"frames 99999999999999999999", "frames expects a whole number"},
        {"frames 1e3", "frames expects a whole number"},
        {"seconds nan", "seconds expects a number"},
        {"seconds inf", "seconds expects a number"},
        {"seconds 1e999", "seconds expects a number"},
        {"seconds 0x10", "seconds expects a number"},
        {"drag btnOk nan 2", "drag expects numbers DX DY"},
        {"drag btnOk 1 2 1e12", "whole number of steps from 1 to 10000"},
        {"drag btnOk 1 2 10001", "whole number of steps from 1 to 10000"},
        {"frames", "frames needs a number of frames"},
        {"frames 2.5", "frames expects a whole number"},
        {"seconds -1", "seconds expects a number"},
        {"drag btnOk 10", "drag needs DY"},
        {"drag btnOk 10 x", "drag expects numbers DX DY"},
        {"drag btnOk 1 2 0", "whole number of steps"},
        {"key Nope", "unknown key \"Nope\""},
        {"expect-active btnOk maybe", "expects true or false"},
        {"release now", "unexpected \"now\" after release"},
        {"click \"btn", "a quote is not closed"},
        {"click btnOk#", "whole number of 0 or more (NAME#K)"},
        {"click btnOk#x", "whole number of 0 or more (NAME#K)"},
        {"click btnOk#-1", "whole number of 0 or more (NAME#K)"},
        {"click btnOk#1/Label", "whole number of 0 or more (NAME#K)"},
        {"click #1", "an object name is empty"},
        {"click Panel///btnOk", "an empty part"},
        {"expect-text Panel/ 3", "an empty part"},
        {"click Panel//", "an empty part"},
        {"expect-count txtName", "expect-count needs a number of objects"},
        {"expect-count txtName 1.5", "expect-count expects a whole number"},
        {"expect-count txtName -1", "expect-count expects a whole number"},
        {"expect-count txtName#1 1", "leave out \"#K\""},
        {"expect-count txtName 1 2", "unexpected \"2\" after expect-count"},
        {"expect-apart btnOk", "expect-apart needs a second object name"},
        {"expect-apart btnOk Panel// ", "an empty part"},
        {"expect-apart btnOk txtCount Panel", "unexpected \"Panel\" after expect-apart"},
        {"expect-inside", "expect-inside needs an object name"},
        {"expect-inside Panel btnOk", "unexpected \"btnOk\" after expect-inside"},
        {"expect-number txtCount 1", "expect-number needs MAX"},
        {"expect-number txtCount 5 1", "MIN MAX with MIN at most MAX"},
        {"expect-number txtCount 1 nan", "MIN MAX with MIN at most MAX"},
        {"expect-position btnOk w 0 1", "the axis x, y or z, found \"w\""},
        {"expect-position btnOk xy 0 1", "the axis x, y or z, found \"xy\""},
        {"expect-position btnOk y 0", "expect-position needs MAX"},
        {"expect-position btnOk y 0 1 2", "unexpected \"2\" after expect-position"},
        {"expect-visible", "expect-visible needs an object name"},
        {"wait-for btnOk", "wait-for needs a number of seconds"},
        {"wait-for btnOk -1", "wait-for expects a number of seconds of 0 or more"},
        {"wait-for btnOk 5 6", "unexpected \"6\" after wait-for"},
        {"expect-visible Tree House", "unexpected \"House\" after expect-visible"},
        {"screenshot-shown", "screenshot-shown needs a file name"},
        {"wheel btnOk", "wheel needs STEPS"},
        {"wheel btnOk 0", "wheel expects a number of steps from -1000 to 1000 other than 0, found \"0\""},
        {"wheel btnOk 1e9", "wheel expects a number of steps"},
        {"wheel btnOk 1 2", "unexpected \"2\" after wheel"},
        {"scroll-to", "scroll-to needs an object name"},
        {"click \"Panel\"btnOk", "a quote must enclose a whole part of the name"},
        {"click Panel/\"btn\"Ok", "a quote must enclose a whole part of the name"},
        {"click \"\"", "an object name is empty"},
        {"click Panel/\"btnOk", "a quote is not closed"},
    };
    for (const Case& c : cases) {
        // The comment in front puts the faulty line second, which shows that skipped lines still
        // count in the reported number.
        auto r = AutomationRunner::parse(std::string("# first line is a comment\n") + c.line + "\n", "test.script");
        ASSERT_FALSE(r.ok()) << c.line;
        EXPECT_NE(r.error().find(c.message), std::string::npos) << r.error();
    }
    // Blank lines, indented comments and a carriage return before the line feed are all accepted.
    EXPECT_TRUE(AutomationRunner::parse("\n  # only comments\n\nframes 3\r\nkey Space\n", "ok.script").ok());
}

// An empty script would otherwise pass without having checked anything.
TEST(AutomationParse, AScriptThatRunsNothingIsAnError)
{
    for (const char* text : {"", "\n\n", "# a comment\n   # another\n"}) {
        auto r = AutomationRunner::parse(text, "empty.script");
        ASSERT_FALSE(r.ok()) << text;
        // Compared as a whole. The message has no line number, since no single line is at fault.
        EXPECT_EQ(r.error(),
                  "empty.script: the script runs nothing (it holds no command, only blank lines and comments)");
    }
}

TEST(AutomationParse, AHugeLineIsRefusedWithoutEchoingIt)
{
    // A known command, an unknown one and one with arguments all get the same error, so the length
    // is judged before the words are.
    for (std::string word : {"click ", "clik ", "expect-text txtCount "}) {
        std::string line = word + std::string(10 * 1024 * 1024, 'x');
        auto r = AutomationRunner::parse("frames 1\n" + line + "\n", "big.script");
        ASSERT_FALSE(r.ok());
        // The full comparison also proves that none of the ten megabytes is repeated in the
        // message.
        EXPECT_EQ(r.error(), "big.script:2: the line is " + std::to_string(line.size()) +
                                 " bytes long; a line holds at most 4096");
    }
    // A long line within the limit is echoed cut.
    auto r = AutomationRunner::parse("clik " + std::string(4000, 'y') + "\n", "long.script");
    // 5 + 4000 = 4005 bytes is under the limit of 4096, so the fault reported is the unknown
    // command. The message stays under 600 bytes and gives the full length in place of the rest.
    ASSERT_FALSE(r.ok());
    EXPECT_LT(r.error().size(), 600u) << r.error();
    EXPECT_NE(r.error().find("(4005 bytes)"), std::string::npos) << r.error();
}

TEST(AutomationLoad, FoldersDevicesAndMissingFilesAreClearErrors)
{
    testsupport::TempDataFolders folders;
    std::filesystem::path script = folders.user() / "ok.script";
    testsupport::TempDataFolders::writeFile(script, "frames 1\n");
    struct Case {
        std::filesystem::path file;
        std::string message;
    };
    // /dev/null reads as empty and so gets the error for a script that runs nothing. /dev/zero
    // never ends, so the limit of 1 MiB has to stop the reading itself.
    const Case cases[] = {
        {folders.user(), "the automation script \"" + folders.user().string() + "\" is a folder, not a file"},
        {"/dev/null", "/dev/null: the script runs nothing"},
        {"/dev/zero", "the automation script \"/dev/zero\" is larger than 1 MiB; it is not a script"},
        {folders.user() / "missing.script",
         "cannot read the automation script \"" + (folders.user() / "missing.script").string() + "\""},
    };
    for (const Case& c : cases) {
        auto r = AutomationRunner::load(c.file);
        ASSERT_FALSE(r.ok()) << c.file;
        EXPECT_NE(r.error().find(c.message), std::string::npos) << r.error();
    }
    // A good file in the same folder loads, so the errors above come from the paths and not from
    // the folder.
    EXPECT_TRUE(AutomationRunner::load(script).ok());
}

// --- rows ----------------------------------------------------------------------------------------

// A scrolling list whose rows nest their label a few levels down, and a row that is hidden.
class AutomationRowsTest : public AutomationFixture {
protected:
    // Writes the scene as JSON text, splicing each row's values between raw string pieces, then
    // makes every row's button record its label when pressed.
    void SetUp() override
    {
        std::string rows;
        for (int i = 0; i < kRows; ++i) {
            // A comma goes before every row but the first. The centres run 600, 350, 100, -150,
            // -400; at a height of 200 that leaves 50 between rows, so no row covers another's
            // button.
            rows += std::string(i ? "," : "") + R"({"name": "Row", "active": )" + (i == kHiddenRow ? "false" : "true") +
                    R"(, "transform": {"type": "RectTransform", "anchoredPosition": [0, )" +
                    std::to_string(600 - 250 * i) +
                    R"(], "sizeDelta": [600, 200]},
                 "children": [{"name": "Cell", "transform": {"type": "RectTransform"}, "children": [
                   {"name": "Inner", "transform": {"type": "RectTransform"}, "children": [
                     {"name": "btnPick", "transform": {"type": "RectTransform", "sizeDelta": [500, 150]},
                      "components": [{"type": "Image"}, {"type": "Button"}],
                      "children": [{"name": "txtName", "transform": {"type": "RectTransform"},
                                    "components": [{"type": "Text", "text": ")" +
                    std::string(kNames[i]) + R"("}]}]}]}]}]})";
        }
        // Other follows List, so its txtName comes after those of the rows in hierarchy order.
        canvas(R"([{"name": "List", "transform": {"type": "RectTransform", "sizeDelta": [800, 1600]},
                    "children": [{"name": "Content", "transform": {"type": "RectTransform"}, "children": [)" +
               rows + R"(]}]},
                   {"name": "Other", "transform": {"type": "RectTransform", "anchoredPosition": [0, -800]},
                    "children": [{"name": "txtName", "transform": {"type": "RectTransform"},
                                  "components": [{"type": "Text", "text": "外"}]}]}])");
        Transform* content = find("List/Content")->transform();
        for (int i = 0; i < content->childCount(); ++i) {
            GameObject* row = content->child(i)->gameObject();
            // `true` takes inactive objects in as well. The hidden row needs it, or its button
            // would not be found. The label is read at the time of the press.
            row->GetComponentInChildren<Button>(true)->onClick.add(
                Delegate<>([this, row] { picked.push_back(row->GetComponentInChildren<Text>(true)->text()); }));
        }
    }
    /// The label text of the object `name` means, or "-" when it means none.
    static std::string labelOf(const char* name)
    {
        GameObject* o = AutomationRunner::find(name, true);
        // `true` here only widens the search for the text below an object already found; the
        // lookup above has already left out inactive matches.
        auto* text = o ? o->GetComponentInChildren<Text>(true) : nullptr;
        return text ? text->text() : "-";
    }
    static constexpr int kRows = 5;
    // Counts from 0, so the hidden row is the one labelled 丁.
    static constexpr int kHiddenRow = 3;
    static constexpr const char* kNames[kRows] = {"甲", "乙", "丙", "丁", "戊"};
    // Labels of the pressed rows in the order of the presses.
    std::vector<std::string> picked;
};

// `#K` counts from 0 over the active matches, `/` means a direct parent and `//` any depth
// between.
TEST_F(AutomationRowsTest, NamesPickRowsByIndexAndDescendThroughAnyDepth)
{
    struct Case {
        const char* name;
        const char* label;
    };
    // The active txtName objects are 甲, 乙, 丙, 戊 and then 外. So #3 is 戊, #4 leaves the list, and #5
    // finds nothing. With "List//" in front only the first four remain, and #4 finds nothing.
    const Case cases[] = {
        {"txtName", "甲"},
        {"txtName#0", "甲"},
        {"txtName#2", "丙"},
        {"txtName#3", "戊"}, // the hidden row is no active match
        {"txtName#4", "外"}, // hierarchy order runs on past the list
        {"txtName#5", "-"},
        {"List//txtName#3", "戊"},
        {"List//txtName#4", "-"},
        {"Other//txtName", "外"},
        {"Content//Inner/btnPick/txtName#1", "乙"},
        {"List//Row//btnPick#2", "丙"},
        {"Canvas//List//Cell//txtName#1", "乙"},
        {"//Other/txtName", "外"},
        {"Other//Inner//txtName", "-"},
        {"List//Other//txtName", "-"},
        {"Row//Row//txtName", "-"},    // rows are siblings, not nested
        {"Inner//Cell//txtName", "-"}, // the parts keep their order
        {"Row/txtName", "-"},          // a single slash still means a direct parent
        {"Other/\"txtName\"", "外"},   // a quoted part is a whole name
        {"\"Other/txtName\"", "-"},    // one name with a slash in it, which no object has
        {"\"txtName\"#2", "丙"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(labelOf(c.name), c.label) << c.name;
}

TEST_F(AutomationRowsTest, IndexFollowsTheRowsOrderOnScreen)
{
    // The third row moves to the front of its siblings, so the order becomes 丙, 甲, 乙, 戊. The index
    // is counted afresh at each lookup and does not stick to a row.
    find("List/Content")->transform()->child(2)->setAsFirstSibling();
    EXPECT_EQ(labelOf("txtName#0"), "丙");
    EXPECT_EQ(labelOf("txtName#1"), "甲");
}

TEST_F(AutomationRowsTest, ScriptsCountRowsAndActOnTheKthOne)
{
    // Four rows are active, and the txtName under Other makes five. Row#4 asks for a fifth active
    // row, which there is not, so expecting it not to be active holds.
    EXPECT_EQ(run("expect-count txtName 5\nexpect-count List//txtName 4\nexpect-count Row 4\n"
                  "click btnPick#2\nclick List//btnPick#3\nexpect-text txtName#1 乙\n"
                  "expect-active Row#3 true\nexpect-active Row#4 false\nexpect-interactable List//btnPick#0 true\n"),
              0);
    // btnPick#2 is the third active row. btnPick#3 skips the hidden 丁 and lands on 戊.
    EXPECT_EQ(picked, (std::vector<std::string>{"丙", "戊"}));

    struct Case {
        const char* script;
        const char* found;
    };
    // Indexes that are too high name how many there are: 4 for btnPick, which only rows have, but
    // 5 for txtName, which Other has too.
    const Case failures[] = {
        {"expect-count List//txtName 5\n", "found:    4"},
        {"expect-count Row 0\n", "found:    4"},
        {"click btnPick#4\n", "only 4 active matches"},
        {"expect-text txtName#7 甲\n", "only 5 active matches"},
        {"expect-active Row#4 true\n", "only 4 active matches"},
        {"expect-text txtName#2 乙\n", "found:    \"丙\""},
    };
    for (const Case& c : failures) {
        std::string failure;
        EXPECT_EQ(run(c.script, &failure), 1) << c.script;
        EXPECT_NE(failure.find(c.found), std::string::npos) << c.script << failure;
    }
    // Still just the two presses of the first script.
    EXPECT_EQ(picked.size(), 2u) << "a failed pointer command presses nothing";
}

} // namespace
