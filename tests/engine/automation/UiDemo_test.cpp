// The sample panel scene driven by its automation script, in process, through the same per-frame
// order as the program's loop: input reset, the runner's step, then the world's frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/automation/AutomationRunner.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "support/ui/UiFixture.h"

using namespace engine;

namespace {

// Loads the sample scene, gives its controls listeners that write to labels, and plays the
// end-to-end script against it. SetUp must finish before either test, since both work on the panel
// it finds and wires. A second test checks the control counts, the child paths and the textures in
// the canvas's draw list. The root folder comes from this source file's own path: four parent
// steps lead from the file through automation, engine and tests to the root.
const std::filesystem::path kSource =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();

// What a panel would do with the sample's controls: report each change in the status labels.
void wireDemo(GameObject* panel)
{
    // Captures the panel pointer by value and is itself copied into the listeners, which run long
    // after wireDemo has returned. The label is looked up anew at each call.
    auto status = [panel](const std::string& s) {
        panel->transform()->find("txtStatus")->gameObject()->GetComponent<RichText>()->setText(s);
    };
    for (Button* b : panel->GetComponentsInChildren<Button>(true)) {
        std::string name = b->gameObject()->name();
        b->onClick.add(Delegate<>([status, name] { status("点击：" + name); }));
    }
    for (Toggle* t : panel->GetComponentsInChildren<Toggle>(true)) {
        std::string name = t->gameObject()->name();
        t->onValueChanged.add(Delegate<bool>([status, name](bool on) { status(name + (on ? " 开" : " 关")); }));
    }
    auto* volume = panel->transform()->find("txtVolume")->gameObject()->GetComponent<Text>();
    // The conversion to int cuts the fraction off, so 49.9 is shown as 49.
    panel->GetComponentInChildren<Slider>()->onValueChanged.add(
        Delegate<float>([volume](float v) { volume->setText("音量 " + std::to_string(int(v))); }));
    panel->GetComponentInChildren<ScrollRect>()->onValueChanged.add(Delegate<glm::vec2>([status](glm::vec2 p) {
        // 1 is the top of the list, so a change that leaves it there, or within 0.01 of it, does
        // not overwrite the status: 0.995 is ignored, 0.5 is reported.
        if (p.y < 0.99f)
            status("列表已滚动");
    }));
}

class UiDemoTest : public testsupport::UiFixture {
protected:
    void SetUp() override
    {
        registerRenderTypes();
        Application::setDataPaths(testsupport::builtDataFolder(), std::filesystem::temp_directory_path());
        // Has to come before LoadScene, which is given only a scene name.
        SceneManager::setSceneFolder(kSource / "assets/Scenes");
        ASSERT_TRUE(SceneManager::LoadScene("uidemo"));
        panel = GameObject::Find("DemoPanel");
        // A fatal failure here leaves SetUp before wireDemo uses the pointer, and GoogleTest then
        // skips the test body.
        ASSERT_NE(panel, nullptr);
        wireDemo(panel);
    }
    GameObject* panel = nullptr;
};

TEST_F(UiDemoTest, TheSamplePanelScriptPasses)
{
    auto runner = AutomationRunner::load(kSource / "tests/e2e/ui_demo.script");
    ASSERT_TRUE(runner.ok()) << runner.error();
    // Ends a script that is stuck after 2000 frames; the check on finished then fails instead of
    // the test hanging.
    for (int i = 0; i < 2000 && !runner->finished(); ++i)
        frame([&] { runner->step(); });
    EXPECT_TRUE(runner->finished());
    EXPECT_EQ(runner->exitCode(), 0) << runner->failure();
}

TEST_F(UiDemoTest, EveryControlKindIsPresentUnderItsConventionalNames)
{
    EXPECT_EQ(panel->GetComponentsInChildren<Button>(true).size(), 32u) << "two buttons and thirty rows";
    EXPECT_EQ(panel->GetComponentsInChildren<Toggle>(true).size(), 3u);
    for (const char* path :
         {"sliderVolume/Fill Area/Fill", "sliderVolume/Handle Slide Area/Handle", "togBGM/Background/Checkmark",
          "togBGM/Label", "inputName/Placeholder", "inputName/Text (Legacy)", "ddCity/Label", "ddCity/Arrow",
          "scrollViewRole/Viewport", "scrollViewRole/Scrollbar Vertical"})
        EXPECT_NE(panel->transform()->find(path), nullptr) << path;
    Canvas* canvas = panel->GetComponentInParent<Canvas>();
    const UiDrawList& list = canvas->drawList();
    bool glyphs = false, sprites = false;
    // The flags gather over all batches, so one of each kind is enough. The white texture is left
    // out of the second test, or a batch using it would pass for a sprite.
    for (const UiBatch& b : list.batches) {
        glyphs |= b.texture == GlyphCache::get()->texture();
        sprites |= b.texture != GlyphCache::get()->texture() && b.texture != whiteTexture();
    }
    EXPECT_TRUE(glyphs) << "the Chinese labels are drawn from the glyph atlas";
    EXPECT_TRUE(sprites) << "the generated sprites were found in the application data";
}

} // namespace
