/*
 * Runs short automation scripts against a small canvas and checks what they do to it and what they
 * report. A script is parsed as a whole first, and a malformed one yields an error instead of a
 * runner; the runner is then stepped once per frame until it has finished. Clicks go through the
 * pointer, so the layout and whatever covers a control count just as they do for a player. The
 * outcome is an exit code, 0 or 1, with a failure text that names the script line.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Application.h"
#include "engine/ui/Automation.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class AutomationTest : public testsupport::UiFixture {
protected:
    void SetUp() override
    {
        // Two buttons share the name btnOk, one under Panel and one under Other, so that a bare
        // name is ambiguous and the order of the hierarchy must decide. btnHidden is there but
        // inactive, which lets a test tell "not active" from "not found".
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
        // Each click raises the counter and writes it into txtCount. A script can then read the
        // effect from the screen, while the test reads `clicks` directly.
        find("Panel/btnOk")->GetComponent<Button>()->onClick.add(Delegate<>([this] {
            find("Panel/txtCount")->GetComponent<Text>()->setText(std::to_string(++clicks));
        }));
    }
    /// Runs `script` frame by frame as the program's loop does; returns the runner's exit code.
    int run(const std::string& script, std::string* failure = nullptr)
    {
        auto runner = AutomationRunner::parse(script, "test.script");
        EXPECT_TRUE(runner.ok()) << runner.error();
        // A failed parse holds no runner to step, so the helper leaves here. -1 differs from the
        // codes 0 and 1 that the tests expect.
        if (!runner.ok())
            return -1;
        // The cap of 500 frames turns a script that never ends into a failed check below instead
        // of a hanging test. `this->` is needed because the loop variable hides the fixture's
        // frame().
        for (int frame = 0; frame < 500 && !runner->finished(); ++frame)
            this->frame([&] { runner->step(); });
        EXPECT_TRUE(runner->finished());
        if (failure)
            *failure = runner->failure();
        return runner->exitCode();
    }
    int clicks = 0;
};

TEST_F(AutomationTest, ClicksThroughThePointerAndChecksTexts)
{
    // Both spellings reach the same button, hence the count of 2. btnOk has no Text of its own:
    // the text expected of it is that of its Label child.
    EXPECT_EQ(run("click btnOk\nclick Panel/btnOk\nexpect-text txtCount 2\nexpect-text btnOk 确定\n"
                  "expect-active btnHidden false\nexpect-interactable btnOk true\nquit\n"),
              0);
    EXPECT_EQ(clicks, 2);
}

TEST_F(AutomationTest, PathSuffixesPickTheFirstActiveMatchInHierarchyOrder)
{
    // A path is matched from its end, name by name, so it may start at any level, even at the
    // canvas itself. "anel/btnOk" finds nothing although it is a suffix of the string
    // "Panel/btnOk".
    EXPECT_EQ(AutomationRunner::find("btnOk", true), find("Panel/btnOk"));
    EXPECT_EQ(AutomationRunner::find("Other/btnOk", true)->transform()->parent()->gameObject()->name(), "Other");
    EXPECT_EQ(AutomationRunner::find("Canvas/Panel/btnOk", true), find("Panel/btnOk"));
    EXPECT_EQ(AutomationRunner::find("anel/btnOk", true), nullptr) << "whole names only";
    // With the first match inactive, the search goes on to the next active one instead of giving
    // up.
    find("Panel/btnOk")->SetActive(false);
    EXPECT_EQ(AutomationRunner::find("btnOk", true)->transform()->parent()->gameObject()->name(), "Other");
}

TEST_F(AutomationTest, ACoveredControlDoesNotReactToAClickCommand)
{
    // Added as the last child of Panel, the cover lies over the button, and at 1000 × 1000 it
    // hides the whole panel of 800 × 800. Its Image is what the pointer hits. The click command
    // itself still succeeds, so the exit code is 0 and the untouched counter is the evidence.
    GameObject* cover = GameObject::CreateWith<RectTransform>("cover");
    cover->transform()->setParent(find("Panel")->transform(), false);
    static_cast<RectTransform*>(cover->transform())->setSizeDelta({1000, 1000});
    cover->AddComponent<Image>();
    EXPECT_EQ(run("click btnOk\nexpect-text txtCount 0\n"), 0);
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
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(Application::exitCode(), 1);

    // A second run in the same test works although a quit has been requested, as run() loops on
    // its own runner's state alone. The name matches an inactive object here, and the message has
    // to say so.
    EXPECT_EQ(run("click btnHidden\n", &failure), 1);
    EXPECT_NE(failure.find("only inactive ones"), std::string::npos) << failure;
    // txtCount exists and is active but carries nothing except a Text, so asking whether it is
    // interactable is a failure and not a plain "false".
    EXPECT_EQ(run("expect-interactable txtCount true\n", &failure), 1);
}

// Needs no canvas: the names in these lines refer to nothing, and parsing must judge the form of a
// command without looking for its target.
TEST(AutomationParse, UnknownCommandsAndMalformedLinesAreClearErrors)
{
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"clik btnOk", "test.script:2: unknown command \"clik\""},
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
    };
    for (const Case& c : cases) {
        auto r = AutomationRunner::parse(std::string("# first line is a comment\n") + c.line + "\n", "test.script");
        ASSERT_FALSE(r.ok()) << c.line;
        EXPECT_NE(r.error().find(c.message), std::string::npos) << r.error();
    }
    // Blank lines and an indented comment are accepted between commands.
    EXPECT_TRUE(AutomationRunner::parse("\n  # only comments\n\nframes 3\nkey Space\n", "ok.script").ok());
}

} // namespace
