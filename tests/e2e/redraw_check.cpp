// Frames that redraw only their damaged rectangles must show exactly what a whole redraw of the same
// moment shows: the first cultivation scene with the focus panel open (the world moving behind it at
// 24 frames a second), then a focus session stepped a second a frame (a new countdown and sun each
// frame). After every frame the kept picture is read, the same moment is drawn again whole and read
// again; any pixel that differs is a stale one. On SDL's offscreen GL context, the picture kept by the
// renderer; or in the real window (WINDOW), kept in the window's back buffer and shown a part at a
// time, where what the window shows is checked too. Exits 0 when every frame matches and some of
// them were partial.
// Usage: redraw_check APP_DATA USER_DATA SAMPLES OUT_PREFIX [WINDOW] (pictures of a mismatch go to
// OUT_PREFIX-*.png)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/display/Display.h"
#include "engine/display/FrameSystems.h"
#include "engine/drivers/gl/GlRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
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
bool inWindow = false;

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

// Pixels of `a` more than a rounding step off `b` in any colour; every pixel when the sizes differ.
int staleBetween(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    if (a.size() != b.size())
        return int(std::max(a.size(), b.size()) / 4);
    int stale = 0;
    for (std::size_t i = 0; i + 3 < a.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(int(a[i + c]) - int(b[i + c])) > 2) {
                ++stale;
                break;
            }
    return stale;
}

// Steps a frame of `seconds`, then compares its picture (and in the window, what the window shows
// once it is presented) with a whole redraw of the same moment.
void frameMatchesWholeRedraw(Display& display, double seconds, const std::string& what)
{
    World::get().step(seconds);
    Renderer& renderer = display.renderer();
    RenderStats partial = renderer.stats();
    std::vector<std::uint8_t> kept, shown, whole;
    glm::ivec2 size, shownSize, wholeSize;
    if (!display.readPixels(kept, size)) {
        std::printf("FAIL %s: no pixels\n", what.c_str());
        ++failures;
        return;
    }
    if (inWindow) {
        display.present();
        if (!display.readShownPixels(shown, shownSize)) {
            std::printf("FAIL %s: the window's picture cannot be read\n", what.c_str());
            ++failures;
            return;
        }
    }
    renderer.invalidate();
    renderer.render(size);
    display.readPixels(whole, wholeSize);
    display.present();
    int stale = staleBetween(kept, whole);
    int staleShown = inWindow ? staleBetween(shown, whole) : 0;
    bool wasPartial = partial.redrawRects > 0 && partial.redrawnPixels < std::int64_t(size.x) * size.y;
    partialFrames += wasPartial ? 1 : 0;
    bool ok = stale == 0 && staleShown == 0 && wholeSize == size;
    std::printf("%s %s: redrew %lld px in %d rectangles, %d stale pixels, %d shown stale\n", ok ? "ok  " : "FAIL",
                what.c_str(), static_cast<long long>(partial.redrawnPixels), partial.redrawRects, stale, staleShown);
    if (!ok && failures++ == 0) {
        writePng(outPrefix + "-kept.png", size.x, size.y, kept);
        writePng(outPrefix + "-whole.png", size.x, size.y, whole);
        if (inWindow)
            writePng(outPrefix + "-shown.png", size.x, size.y, shown);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5 && !(argc == 6 && std::string(argv[5]) == "WINDOW")) {
        std::fprintf(stderr, "usage: redraw_check APP_DATA USER_DATA SAMPLES OUT_PREFIX [WINDOW]\n");
        return 2;
    }
    outPrefix = argv[4];
    inWindow = argc == 6;
    cultivatestage::useDataFolders(argv[1], argv[2]);
    std::string error;
    std::unique_ptr<Display> display = Display::open(
        DisplayDesc{.kind = inWindow ? DisplayKind::Window : DisplayKind::Offscreen, .multisample = std::atoi(argv[3])},
        error);
    if (!display) {
        std::fprintf(stderr, "redraw_check: %s\n", error.c_str());
        return 1;
    }
    auto& gl = dynamic_cast<GlRenderer&>(display->renderer());
    if (!inWindow) {
        // Kept on any rasteriser, software ones too, which by default draw every frame whole.
        gl.setKeepPicture(true);
    } else if (!gl.picturesInWindow()) {
        std::fprintf(stderr, "redraw_check: the window does not keep its picture here; nothing to check\n");
        return 1;
    }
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
