#include "engine/render/StaticShadowCache.h"

namespace engine {

StaticShadowPlan StaticShadowCache::plan(std::uint64_t statics, int resolution, bool movers)
{
    // A map of another size holds no kept depth.
    if (resolution != m_resolution)
        m_stored.reset();
    m_resolution = resolution;
    bool keep = statics != 0;
    bool current = keep && m_stored == statics;
    StaticShadowPlan plan;
    plan.drawStatics = !current;
    plan.restore = current && m_mapHasMovers;
    // Kept from the second pass in a row with the same static shadow: while the sun turns every frame
    // (a focus session) a copy would never be used.
    plan.store = keep && !current && m_last == statics;
    if (plan.store)
        m_stored = statics;
    m_last = statics;
    m_mapHasMovers = movers;
    return plan;
}

} // namespace engine
