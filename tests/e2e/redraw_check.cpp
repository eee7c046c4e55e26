// Frames that redraw only their damaged rectangles must show exactly what a whole redraw of the same
// moment shows: the first cultivation scene with the focus panel open (the world moving behind it at
// 24 frames a second), then a focus session stepped a second a frame (a new countdown and sun each
// frame). After every frame the kept picture is read, the same moment is drawn again whole and read
// again; any pixel that differs is a stale one. On SDL's offscreen GL context; exits 0 when every
// frame matches and some of them were partial.
// Usage: redraw_check APP_DATA USER_DATA SAMPLES OUT_PREFIX (pictures of a mismatch go to OUT_PREFIX-*.png)
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Display.h"
#include "engine/platform/FrameSystems.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "game/CultivateScene/UI/StartFocusPanel.h"
#include "game/Framework/UI/UIMgr.h"
#include "support/game/CultivateStage.h"

using namespace engine;

namespace {

int failures = 0;
int partialFrames = 0;
std::string outPrefix;

bool focusPanelShown()
{
    GameObject* panel = GameObject::Find("StartFocusPanel");
    return panel && panel->activeInHierarchy();
}

bool press(const char* button)
{
    GameObject* found = GameObject::Find(button);
    Button* b = found ? found->GetComponent<Button>() : nullptr;
    if (b)
        b->press();
    return b != nullptr;
}

// Steps a frame of `seconds`, then compares its picture with a whole redraw of the same moment.
void frameMatchesWholeRedraw(Display& display, double seconds, const std::string& what)
{
    World::get().step(seconds);
    Renderer& renderer = display.renderer();
    RenderStats partial = renderer.stats();
    std::vector<std::uint8_t> kept, whole;
    glm::ivec2 size, wholeSize;
    if (!display.readPixels(kept, size)) {
        std::printf("FAIL %s: no pixels\n", what.c_str());
        ++failures;
        return;
    }
    renderer.invalidate();
    renderer.render(size);
    display.readPixels(whole, wholeSize);
    display.present();
    int stale = 0;
    for (std::size_t i = 0; i + 3 < kept.size() && i + 3 < whole.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(int(kept[i + c]) - int(whole[i + c])) > 2) {
                ++stale;
                break;
            }
    bool wasPartial = partial.redrawRects > 0 && partial.redrawnPixels < std::int64_t(size.x) * size.y;
    partialFrames += wasPartial ? 1 : 0;
    bool ok = stale == 0 && wholeSize == size;
    std::printf("%s %s: redrew %lld px in %d rectangles, %d stale pixels\n", ok ? "ok  " : "FAIL", what.c_str(),
                static_cast<long long>(partial.redrawnPixels), partial.redrawRects, stale);
    if (!ok && failures++ == 0) {
        writePng(outPrefix + "-kept.png", size.x, size.y, kept);
        writePng(outPrefix + "-whole.png", size.x, size.y, whole);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: redraw_check APP_DATA USER_DATA SAMPLES OUT_PREFIX\n");
        return 2;
    }
    outPrefix = argv[4];
    cultivatestage::useDataFolders(argv[1], argv[2]);
    std::string error;
    std::unique_ptr<Display> display =
        Display::open(DisplayDesc{.kind = DisplayKind::Offscreen, .multisample = std::atoi(argv[3])}, error);
    if (!display) {
        std::fprintf(stderr, "redraw_check: %s\n", error.c_str());
        return 1;
    }
    // Kept on any rasteriser, software ones too, which by default draw every frame whole.
    dynamic_cast<GlRenderer&>(display->renderer()).setKeepPicture(true);
    FrameSystems::start();
    RenderSystem system(display->renderer(), [&display] { return display->size(); });
    Canvas::setScreenSize(display->size());
    if (!UIMgr::Instance()->uiCamera || !cultivatestage::openScene(0, 8) || !Camera::main()) {
        std::fprintf(stderr, "redraw_check: the scene did not load\n");
        return 1;
    }
    Camera::main()->cameraStack().emplace_back(UIMgr::Instance()->uiCamera.get());
    UIMgr::Instance()->ShowPanel<StartFocusPanel>(E_UILayer::Middle);
    for (int i = 0; i < 96 && !focusPanelShown(); ++i)
        World::get().step(1.0 / 24);
    // The entrance settles, the panel has slid in.
    for (int i = 0; i < 72; ++i)
        World::get().step(1.0 / 24);
    if (!focusPanelShown()) {
        std::fprintf(stderr, "redraw_check: the focus panel never showed\n");
        return 1;
    }
    for (int i = 0; i < 3; ++i)
        frameMatchesWholeRedraw(*display, 1.0 / 24, "panel open, frame " + std::to_string(i + 1));
    if (!press("btuStartFocus")) {
        std::fprintf(stderr, "redraw_check: no start button\n");
        return 1;
    }
    for (int i = 0; i < 5; ++i)
        frameMatchesWholeRedraw(*display, 1.0, "session, second " + std::to_string(i + 1));
    if (partialFrames < 2) {
        std::printf("FAIL only %d frames redrew part of the picture: nothing was checked\n", partialFrames);
        ++failures;
    }
    press("btuReset");
    World::reset();
    display.reset();
    return failures == 0 ? 0 : 1;
}
