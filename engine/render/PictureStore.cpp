#include "engine/render/PictureStore.h"

#include <algorithm>

namespace engine {

std::optional<PictureChoice> choosePicture(const PictureOptions& asked, const PictureAbilities& can, std::string& error)
{
    PictureChoice choice;
    int samples = std::min(asked.multisample.value_or(can.offscreen || can.software ? 0 : 4), can.maxSamples);
    choice.samples = samples > 1 ? samples : 0;
    if (choice.samples > 0) {
        choice.store = PictureStore::OwnTarget;
        return choice;
    }
    // A software rasteriser copies an own target to the window at about the cost of the pixels a
    // partial frame saves; a GPU copies it for next to nothing.
    PictureStore fallback = can.windowKeepsPicture ? PictureStore::WindowBackBuffer : PictureStore::None;
    choice.store = asked.store.value_or(can.software ? fallback : PictureStore::OwnTarget);
    if (choice.store == PictureStore::WindowBackBuffer && !can.windowKeepsPicture) {
        error = "this window does not keep its picture between frames (it cannot show part of it)";
        return std::nullopt;
    }
    return choice;
}

} // namespace engine
