// Animation clips: keyframed local position, rotation (Euler degrees) and scale curves on objects
// named by path below the animated object, plus events that call a method by name at given times.
//
//   { "length": 1.0, "loop": true,
//     "curves": [ { "path": "Body/ArmL", "property": "rotation", "interpolation": "smooth",
//                   "keys": [ [0, 0, 0, 0], [0.5, 40, 0, 0], [1, 0, 0, 0] ] } ],
//     "events": [ { "time": 0.4, "function": "AtkEvent" } ] }
//
// A key is [time, x, y, z]. "path" "" is the animated object itself; "interpolation" is "linear"
// (default) or "smooth"; "length" defaults to the last key's time. An "additive" clip moves each part
// relative to where it stands: positions and Euler angles add to the part's pose, scales multiply it, so
// one sway or bob clip serves parts placed anywhere. A part that other code places anew each frame (the
// scenery effector) keeps that place, and the clip's motion rides on it; code that moves a part on from
// its current place would carry the offset along, so such a part (a walker) animates a child instead.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Result.h"

namespace engine {

enum class AnimProperty { Position, Rotation, Scale };
enum class Interpolation { Linear, Smooth };

struct Keyframe {
    float time = 0.0f;
    glm::vec3 value{0.0f};
};

struct AnimationCurve {
    std::string path;
    AnimProperty property = AnimProperty::Position;
    Interpolation interpolation = Interpolation::Linear;
    /// Sorted by time, at least one.
    std::vector<Keyframe> keys;

    /// The curve's value at `time` (held flat before the first key and after the last).
    glm::vec3 evaluate(float time) const;
};

struct AnimationEvent {
    float time = 0.0f;
    std::string function;
};

class AnimationClip {
public:
    /// The type this is stored under in packages and keyed by in caches.
    static constexpr std::string_view kTypeName = "AnimationClip";
    /// Parses clip JSON; `origin` names the clip in error messages.
    static Result<std::shared_ptr<AnimationClip>> parse(std::string_view text, const std::string& origin);

    const std::string& name() const { return m_name; }
    float length() const { return m_length; }
    bool loop() const { return m_loop; }
    /// Curves are offsets from the animated parts' rest poses rather than the poses themselves.
    bool additive() const { return m_additive; }
    const std::vector<AnimationCurve>& curves() const { return m_curves; }
    /// Sorted by time.
    const std::vector<AnimationEvent>& events() const { return m_events; }

    /// Where a state that has played for `elapsed` seconds stands inside the clip (wrapped when looping,
    /// held at the end otherwise).
    float localTime(double elapsed) const;

    /// Calls `fire` for each event passed while the play time went from `from` to `to` (seconds since
    /// the state started, unwrapped): events in [from, to), each loop pass counted.
    template <typename F> void forEachEventBetween(double from, double to, F&& fire) const;

private:
    std::string m_name;
    float m_length = 0.0f;
    bool m_loop = false;
    bool m_additive = false;
    std::vector<AnimationCurve> m_curves;
    std::vector<AnimationEvent> m_events;
};

template <typename F> void AnimationClip::forEachEventBetween(double from, double to, F&& fire) const
{
    if (m_events.empty() || to <= from)
        return;
    if (!m_loop || m_length <= 0.0f) {
        for (const AnimationEvent& e : m_events)
            if (e.time >= from && e.time < to)
                fire(e);
        return;
    }
    // Unroll the loop: each pass of the clip fires its events once, however long the step.
    double length = m_length;
    for (double pass = std::floor(from / length); pass * length < to; pass += 1.0)
        for (const AnimationEvent& e : m_events) {
            double at = pass * length + e.time;
            if (at >= from && at < to)
                fire(e);
        }
}

} // namespace engine
