// Frames that redraw only their damaged rectangles must show exactly what a whole redraw of the same
// moment shows: the first cultivation scene with the focus panel open (the world moving behind it at
// 24 frames a second), then a focus session stepped a second a frame (a new countdown and sun each
// frame). Each frame runs through the program's Runner; once drawn its picture is read, the same
// moment is drawn again whole and read again; any pixel that differs is a stale one. Each frame also
// holds its picture store's other promises: an unchanged frame drawn again or skipped, a picture kept
// past the present or not. On SDL's offscreen GL context, the picture kept in the renderer's own target
// (NONE: no picture kept, every frame drawn whole); or in the real window (WINDOW), kept in the
// window's back buffer and shown a part at a time, where what the window shows is checked too. Exits
// 0 when every frame matches and, where the store keeps the picture, some of them were partial.
// Usage: redraw_check APP_DATA USER_DATA SAMPLES OUT_PREFIX [WINDOW|NONE] (pictures of a mismatch go
// to OUT_PREFIX-*.png)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/display/Display.h"
#include "engine/display/FrameSystems.h"
#include "engine/display/Runner.h"
#include "engine/render/Camera.h"
#include "engine/render/PictureStore.h"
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
bool multisampled = false;

// The picture of the frame just drawn, read before it is shown.
struct Drawn {
    std::vector<std::uint8_t> pixels;
    glm::ivec2 size{0};
    bool read = false;
    RenderStats stats;
};
Drawn drawn;

RunnerDesc framesOf(Display& display, double seconds)
{
    return {.virtualTime = true, .frameSeconds = seconds, .drawn = [&display] {
                drawn.read = display.readPixels(drawn.pixels, drawn.size);
                drawn.stats = display.renderer().stats();
            }};
}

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

void fail(const std::string& what, const char* why)
{
    std::printf("FAIL %s: %s\n", what.c_str(), why);
    ++failures;
}

// Runs a frame, then compares its picture (and in the window, what the window shows once it is
// presented) with a whole redraw of the same moment, and checks the store's promises on the way.
void frameMatchesWholeRedraw(Runner& runner, Display& display, const std::string& what)
{
    runner.frame();
    Renderer& renderer = display.renderer();
    const PicturePromise& promise = promiseOf(renderer.pictureStore());
    const std::vector<std::uint8_t>& kept = drawn.pixels;
    glm::ivec2 size = drawn.size;
    if (!drawn.read)
        return fail(what, "no pixels");
    std::vector<std::uint8_t> shown, afterPresent, whole;
    glm::ivec2 shownSize, afterSize, wholeSize;
    if (inWindow && !display.readShownPixels(shown, shownSize))
        return fail(what, "the window's picture cannot be read");
    // A kept picture (not one resolved into the back buffer) still reads the same once shown.
    if (promise.screenshot == ScreenshotSource::KeptPicture && !multisampled &&
        (!display.readPixels(afterPresent, afterSize) || staleBetween(kept, afterPresent) != 0))
        fail(what, "the kept picture changed when it was shown");
    // The same moment again: skipped where the picture is kept, else drawn again whole.
    if (renderer.render(size) != !promise.skipsUnchangedFrame)
        fail(what,
             promise.skipsUnchangedFrame ? "an unchanged frame was drawn again" : "an unchanged frame was skipped");
    else if (!promise.skipsUnchangedFrame)
        display.present();
    renderer.invalidate();
    renderer.render(size);
    display.readPixels(whole, wholeSize);
    display.present();
    int stale = staleBetween(kept, whole);
    int staleShown = inWindow ? staleBetween(shown, whole) : 0;
    const RenderStats& partial = drawn.stats;
    bool wasPartial = partial.redrawRects > 0 && partial.redrawnPixels < std::int64_t(size.x) * size.y;
    partialFrames += wasPartial ? 1 : 0;
    if (wasPartial && !promise.redrawsDamageOnly)
        fail(what, "a frame without a kept picture was drawn in part");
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
    std::string where = argc == 6 ? argv[5] : "";
    if (argc != 5 && !(argc == 6 && (where == "WINDOW" || where == "NONE"))) {
        std::fprintf(stderr, "usage: redraw_check APP_DATA USER_DATA SAMPLES OUT_PREFIX [WINDOW|NONE]\n");
        return 2;
    }
    outPrefix = argv[4];
    inWindow = where == "WINDOW";
    multisampled = std::atoi(argv[3]) > 1;
    cultivatestage::useDataFolders(argv[1], argv[2]);
    // Kept on any rasteriser, software ones too, which by default keep none offscreen.
    PictureStore store = inWindow          ? PictureStore::WindowBackBuffer
                         : where == "NONE" ? PictureStore::None
                                           : PictureStore::OwnTarget;
    std::string error;
    std::unique_ptr<Display> display =
        Display::open(DisplayDesc{.kind = inWindow ? DisplayKind::Window : DisplayKind::Offscreen,
                                  .picture = {.multisample = std::atoi(argv[3]), .store = store}},
                      error);
    if (!display) {
        std::fprintf(stderr, "redraw_check: %s\n", error.c_str());
        return 1;
    }
    if (display->renderer().pictureStore() != store) {
        std::fprintf(stderr, "redraw_check: the picture is kept in %s, not in %s\n",
                     promiseOf(display->renderer().pictureStore()).name, promiseOf(store).name);
        return 1;
    }
    FrameSystems::start();
    std::optional<Runner> runner;
    runner.emplace(*display, framesOf(*display, 1.0 / 24));
    Canvas::setScreenSize(display->size());
    if (!UIMgr::Instance()->uiCamera || !cultivatestage::openScene(0, 8) || !Camera::main()) {
        std::fprintf(stderr, "redraw_check: the scene did not load\n");
        return 1;
    }
    Camera::main()->cameraStack().emplace_back(UIMgr::Instance()->uiCamera.get());
    UIMgr::Instance()->ShowPanel<StartFocusPanel>(E_UILayer::Middle);
    for (int i = 0; i < 96 && !focusPanelShown(); ++i)
        runner->frame();
    // The entrance settles, the panel has slid in.
    for (int i = 0; i < 72; ++i)
        runner->frame();
    if (!focusPanelShown()) {
        std::fprintf(stderr, "redraw_check: the focus panel never showed\n");
        return 1;
    }
    for (int i = 0; i < 3; ++i)
        frameMatchesWholeRedraw(*runner, *display, "panel open, frame " + std::to_string(i + 1));
    if (!press("btuStartFocus")) {
        std::fprintf(stderr, "redraw_check: no start button\n");
        return 1;
    }
    runner.emplace(*display, framesOf(*display, 1.0));
    for (int i = 0; i < 5; ++i)
        frameMatchesWholeRedraw(*runner, *display, "session, second " + std::to_string(i + 1));
    if (promiseOf(store).redrawsDamageOnly && partialFrames < 2) {
        std::printf("FAIL only %d frames redrew part of the picture: nothing was checked\n", partialFrames);
        ++failures;
    }
    press("btuReset");
    runner.reset();
    World::reset();
    display.reset();
    return failures == 0 ? 0 : 1;
}
