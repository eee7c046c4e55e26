// Where the last frame's picture lives between frames, chosen once when the display opens, and what
// each place promises: the frame loop, the display's present and the screenshot all follow this table.
#pragma once

#include <optional>
#include <string>

namespace engine {

enum class PictureStore {
    /// A picture of the renderer's own (multisampled when asked), copied or resolved whole to the
    /// window after each drawn frame.
    OwnTarget,
    /// The window's back buffer, which keeps its picture because the window shows a part of it at a
    /// time and never swaps.
    WindowBackBuffer,
    /// Nothing is kept: the window's back buffer is undefined after each swap.
    None,
};

/// Where a screenshot of the last frame is read.
enum class ScreenshotSource {
    /// The kept picture, before or after the frame is shown.
    KeptPicture,
    /// The window's back buffer, before the frame is shown (a swap leaves it undefined).
    BackBufferBeforePresent,
};

struct PicturePromise {
    PictureStore store;
    const char* name;
    /// A frame equal to the last one drawn is neither drawn nor shown again.
    bool skipsUnchangedFrame;
    /// A changed frame redraws only its damaged rectangles; the rest of the picture is kept.
    bool redrawsDamageOnly;
    /// The display shows the rectangle around what the frame drew again, not the whole frame.
    bool presentsPart;
    /// A multisampled own target is read through its resolved copy in the back buffer instead.
    ScreenshotSource screenshot;
};

inline constexpr PicturePromise kPicturePromises[] = {
    {PictureStore::OwnTarget, "own target", true, true, false, ScreenshotSource::KeptPicture},
    {PictureStore::WindowBackBuffer, "window back buffer", true, true, true, ScreenshotSource::KeptPicture},
    {PictureStore::None, "none", false, false, false, ScreenshotSource::BackBufferBeforePresent},
};

constexpr const PicturePromise& promiseOf(PictureStore store)
{
    return kPicturePromises[int(store)];
}

/// What the display's description asks of the picture.
struct PictureOptions {
    /// Samples per pixel; unset: 4 in a window on a GPU, none offscreen or on a software rasteriser
    /// (which pays for every sample on the CPU). 0 or 1: none.
    std::optional<int> multisample{};
    /// Where the picture lives; unset: an own target on a GPU (it copies one for next to nothing),
    /// else the window's back buffer where the window keeps it, else none.
    std::optional<PictureStore> store{};
};

/// What the context and the window can do, as far as the choice goes.
struct PictureAbilities {
    bool software = false;
    bool offscreen = false;
    /// The window shows parts of its back buffer, which then keeps its picture.
    bool windowKeepsPicture = false;
    int maxSamples = 0;
};

struct PictureChoice {
    PictureStore store = PictureStore::None;
    /// Samples per pixel of the own target (0: none).
    int samples = 0;
};

/// The picture `asked` gets from what `can` offer; nullopt, with `error` set, when the store asked for
/// cannot be had. A multisampled picture is always an own target: it is resolved from there.
std::optional<PictureChoice> choosePicture(const PictureOptions& asked, const PictureAbilities& can,
                                           std::string& error);

/// What a benchmark or a check asks of every frame it measures; the renderer reads it each frame.
/// The program leaves it out.
struct FrameMeasuring {
    /// Each frame draws the world again wherever it shows, as if it had moved (unchanged overlays
    /// stay kept): the cost of a world that always moves.
    bool worldAlwaysMoves = false;
    /// Counts each pass's fragments into the frame's stats (desktop GL only); each such frame waits
    /// for the GPU at its end.
    bool countFragments = false;
};

} // namespace engine
