// A null renderer that writes down the backend calls of the shadow pass, so the walk's decisions
// about it (what is drawn, kept and put back) can be checked without a GPU.
#pragma once

#include <string>
#include <vector>

#include "engine/render/null/NullRenderer.h"

namespace engine {

class RecordingNullRenderer : public NullRenderer {
public:
    /// The last drawn frame's shadow pass, one entry a call: "clear" (a pass from nothing), "store",
    /// "restore", "static" and "moving" (a caster drawn); empty when no shadow was drawn.
    const std::vector<std::string>& shadowCalls() const { return m_calls; }

protected:
    void beginFrame(glm::ivec2) override { m_calls.clear(); }
    void beginShadowPass(const ShadowView&, bool clear) override
    {
        if (clear)
            m_calls.push_back("clear");
    }
    void storeStaticShadows() override { m_calls.push_back("store"); }
    void restoreStaticShadows() override { m_calls.push_back("restore"); }
    void drawShadowCaster(const DrawItem& item) override { m_calls.push_back(item.staticBatch ? "static" : "moving"); }

private:
    std::vector<std::string> m_calls;
};

} // namespace engine
