// The part of the picture a frame must draw again: a few pixel rectangles (x, y, width, height; origin
// bottom-left). Everything outside them is kept from the last frame.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine {

/// The overlap of two pixel rectangles (zero width and height when they do not meet).
glm::ivec4 intersectPixels(const glm::ivec4& a, const glm::ivec4& b);

/// The pixels of `viewport` that `box`, taken to clip space by `toClip`, may cover, with a pixel to
/// spare for edges that blend; the whole viewport when part of the box lies behind the eye.
glm::ivec4 screenRect(const Bounds& box, const glm::mat4& toClip, const glm::ivec4& viewport);

/// Appends to `out` the parts of `from` outside `hole`: up to four rectangles, none when the hole
/// covers it, `from` itself when they do not meet.
void subtractPixels(const glm::ivec4& from, const glm::ivec4& hole, std::vector<glm::ivec4>& out);

class DamageRegion {
public:
    /// Adds a rectangle, cut to the target (empty ones are dropped).
    void add(const glm::ivec4& pixels);
    /// Adds `from` without the parts under `holes`.
    void addOutside(const glm::ivec4& from, const std::vector<glm::ivec4>& holes);
    /// Joins rectangles where one rectangle around both costs few more pixels than the two, and keeps
    /// at most kMaxRects.
    void merge();
    void clear() { m_rects.clear(); }
    void setTarget(glm::ivec2 size) { m_target = size; }

    const std::vector<glm::ivec4>& rects() const { return m_rects; }
    bool empty() const { return m_rects.empty(); }
    /// The rectangle around them all (zero when there are none).
    glm::ivec4 bounds() const;
    /// The pixels the rectangles hold (an overlap counts twice: it is drawn twice).
    std::int64_t area() const;

    static constexpr std::size_t kMaxRects = 8;

private:
    glm::ivec2 m_target{0};
    std::vector<glm::ivec4> m_rects;
};

} // namespace engine
