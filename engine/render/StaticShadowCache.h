// When the shadow map's static casters need not be drawn again. The walk draws the static casters
// first; their depth, once kept by the backend (storeStaticShadows), stands in for them while the
// projection, the map's size and the static scenery stay the same: the map is left as it is when it
// holds nothing else, or the kept depth is put back (restoreStaticShadows) under this frame's movers.
#pragma once

#include <cstdint>
#include <optional>

namespace engine {

/// What one shadow pass does with the static casters.
struct StaticShadowPlan {
    /// Clear the map and draw the static casters; else the depth they left stands.
    bool drawStatics = true;
    /// Put the kept static depth back before the movers are drawn (the map holds last frame's movers).
    bool restore = false;
    /// Keep the static depth once drawn, before any mover.
    bool store = false;
};

class StaticShadowCache {
public:
    /// The plan for a shadow pass of `resolution` texels a side whose static casters and projection have
    /// the digest `statics` (0: not worth keeping), drawing moving casters or not.
    StaticShadowPlan plan(std::uint64_t statics, int resolution, bool movers);

private:
    std::optional<std::uint64_t> m_stored; // what the backend's copy holds
    std::optional<std::uint64_t> m_last;   // the last pass's, kept or not
    int m_resolution = 0;
    bool m_mapHasMovers = false;
};

} // namespace engine
