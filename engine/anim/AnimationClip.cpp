/*
 * Turns the JSON text of an animation clip into curves and timed events, and samples a curve at a
 * given time. Parsing checks everything up front and stops at the first problem with an error
 * naming the clip and the offending entry, so sampling can rely on non-empty keys in strictly
 * rising time order without checking again. Elapsed playback time is mapped into the clip's length
 * separately from sampling, and a curve clamps to its own first and last key.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"

namespace engine {

using json = nlohmann::json;

namespace {

// Catmull-Rom style tangent from the neighbouring keys, so smooth curves pass through every key
// without overshooting at the ends (flat tangents there).
glm::vec3 tangent(const std::vector<Keyframe>& keys, std::size_t i)
{
    // Written as i + 1 >= size so that no unsigned subtraction can wrap; a lone key also gets a
    // flat tangent.
    if (i == 0 || i + 1 >= keys.size())
        return glm::vec3(0.0f);
    float span = keys[i + 1].time - keys[i - 1].time;
    // The slope is per second across both neighbours: keys at 0, 1 and 3 s with values 0, 2 and 6
    // give the middle key (6 - 0) / 3 = 2.
    return span > 0.0f ? (keys[i + 1].value - keys[i - 1].value) / span : glm::vec3(0.0f);
}

// Property and keys are required; path and interpolation may be left out and then keep the
// defaults of AnimationCurve.
Result<AnimationCurve> readCurve(const json& j, const std::string& where)
{
    if (!j.is_object())
        return Error{where + ": expected an object, found " + describeJsonType(j)};
    AnimationCurve curve;
    if (auto it = j.find("path"); it != j.end()) {
        if (!it->is_string())
            return Error{where + ".path: expected a string, found " + describeJsonType(*it)};
        curve.path = it->get<std::string>();
    }
    auto prop = j.find("property");
    if (prop == j.end() || !prop->is_string())
        return Error{where + ".property: expected \"position\", \"rotation\" or \"scale\""};
    const std::string p = prop->get<std::string>();
    if (p == "position")
        curve.property = AnimProperty::Position;
    else if (p == "rotation")
        curve.property = AnimProperty::Rotation;
    else if (p == "scale")
        curve.property = AnimProperty::Scale;
    else
        return Error{where + ".property: unknown property \"" + p + "\" (position, rotation or scale)"};
    if (auto it = j.find("interpolation"); it != j.end()) {
        // A value that isn't a string becomes empty text, which matches neither mode and so
        // reaches the same error.
        std::string mode = it->is_string() ? it->get<std::string>() : std::string();
        if (mode == "linear")
            curve.interpolation = Interpolation::Linear;
        else if (mode == "smooth")
            curve.interpolation = Interpolation::Smooth;
        else
            return Error{where + ".interpolation: expected \"linear\" or \"smooth\", found " + it->dump()};
    }
    auto keys = j.find("keys");
    if (keys == j.end() || !keys->is_array() || keys->empty())
        return Error{where + ".keys: expected a non-empty array of [time, x, y, z]"};
    for (std::size_t i = 0; i < keys->size(); ++i) {
        float k[4];
        if (std::string err = readFloats((*keys)[i], k, 4); !err.empty())
            return Error{where + ".keys[" + std::to_string(i) + "]: " + err + " ([time, x, y, z])"};
        // Equal times are refused too, because evaluate divides by the gap between neighbouring
        // keys.
        if (k[0] < 0.0f || (!curve.keys.empty() && k[0] <= curve.keys.back().time))
            return Error{where + ".keys[" + std::to_string(i) + "]: key times must be at least 0 and increasing"};
        curve.keys.push_back({k[0], {k[1], k[2], k[3]}});
    }
    return curve;
}

} // namespace

// Needs at least one key, since front and back are read unconditionally; readCurve guarantees this
// for parsed curves.
glm::vec3 AnimationCurve::evaluate(float time) const
{
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    // Finds the first key strictly later than time. The two early returns ensure that it exists
    // and has a predecessor: with keys at 0, 1 and 3 s, time 1 selects the pair 1 and 3 with u =
    // 0.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    std::size_t i1 = std::size_t(next - keys.begin());
    std::size_t i0 = i1 - 1;
    const Keyframe& a = keys[i0];
    const Keyframe& b = keys[i1];
    float span = b.time - a.time;
    float u = (time - a.time) / span;
    if (interpolation == Interpolation::Linear)
        return glm::mix(a.value, b.value, u);
    // Cubic Hermite between the two keys.
    float u2 = u * u, u3 = u2 * u;
    float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    // Tangents are per second while u runs from 0 to 1, so each is scaled by span. At u = 0.5 the
    // weights are 0.5, 0.125, 0.5 and -0.125.
    return h00 * a.value + h10 * span * tangent(keys, i0) + h01 * b.value + h11 * span * tangent(keys, i1);
}

Result<std::shared_ptr<AnimationClip>> AnimationClip::parse(std::string_view text, const std::string& origin)
{
    // The false argument turns off exceptions, so malformed text comes back as a discarded value.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object())
        return Error{"animation clip \"" + origin + "\": not a JSON object"};
    auto clip = std::make_shared<AnimationClip>();
    clip->m_name = origin;
    const std::string where = "animation clip \"" + origin + "\"";

    // Both optional flags share one check through pointers to members; an absent key leaves its
    // default.
    for (auto [key, flag] :
         {std::pair{"loop", &AnimationClip::m_loop}, std::pair{"additive", &AnimationClip::m_additive}})
        if (auto it = root.find(key); it != root.end()) {
            if (!it->is_boolean())
                return Error{where + "." + key + ": expected true or false, found " + describeJsonType(*it)};
            (*clip).*flag = it->get<bool>();
        }
    if (auto it = root.find("curves"); it != root.end()) {
        if (!it->is_array())
            return Error{where + ".curves: expected an array, found " + describeJsonType(*it)};
        for (std::size_t i = 0; i < it->size(); ++i) {
            Result<AnimationCurve> curve = readCurve((*it)[i], where + ".curves[" + std::to_string(i) + "]");
            if (!curve)
                return Error{curve.error()};
            // Without an explicit length, the clip lasts until the latest final key among its
            // curves.
            clip->m_length = std::max(clip->m_length, curve->keys.back().time);
            clip->m_curves.push_back(std::move(curve.value()));
        }
    }
    // Read after the curves so that it replaces the derived length, even with a shorter one, and
    // before the events, whose times are checked against the final value.
    if (auto it = root.find("length"); it != root.end()) {
        if (!it->is_number() || it->get<float>() < 0.0f)
            return Error{where + ".length: expected a number of seconds, at least 0"};
        clip->m_length = it->get<float>();
    }
    if (auto it = root.find("events"); it != root.end()) {
        if (!it->is_array())
            return Error{where + ".events: expected an array, found " + describeJsonType(*it)};
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& e = (*it)[i];
            std::string at = where + ".events[" + std::to_string(i) + "]";
            if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("function") ||
                !e["function"].is_string())
                return Error{at + ": expected { \"time\": seconds, \"function\": name }"};
            float time = e["time"].get<float>();
            if (time < 0.0f || time > clip->m_length)
                return Error{at + ".time: " + std::to_string(time) + " lies outside the clip (0 to " +
                             std::to_string(clip->m_length) + ")"};
            // Kept in time order as they come; events at the same time keep their written order.
            auto slot = std::upper_bound(clip->m_events.begin(), clip->m_events.end(), time,
                                         [](float t, const AnimationEvent& other) { return t < other.time; });
            clip->m_events.insert(slot, {time, e["function"].get<std::string>()});
        }
    }
    return clip;
}

// With a length of 2 s, 5 s elapsed gives 1 when looping and 2 otherwise; at exactly 4 s a loop is
// back at 0.
float AnimationClip::localTime(double elapsed) const
{
    if (m_length <= 0.0f)
        return 0.0f;
    // The remainder is taken in double before narrowing, so long playback doesn't lose precision.
    if (m_loop)
        return float(std::fmod(elapsed, double(m_length)));
    return float(std::min(elapsed, double(m_length)));
}

} // namespace engine
