/*
 * Reads timed parameter changes from JSON and plays them onto the Animator of the same object.
 * Each update moves a private clock forward and applies the steps whose time falls in the span
 * just covered, so one frame may apply several, in list order rather than by time. The clock
 * starts at zero and runs only while an Animator is present.
 */
#include "engine/anim/AnimatorSchedule.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

std::string FieldCodec<ScheduleStep>::read(const nlohmann::json& j, ScheduleStep& out, BuildContext&)
{
    if (!j.is_object() || !j.contains("at") || !j["at"].is_number())
        return "expected { \"at\": seconds, \"trigger\" | \"bool\" | \"float\": name, \"value\": ... }";
    out.at = j["at"].get<float>();
    // Tried in this order, and the first key present decides: a step with both "trigger" and
    // "bool" is read as a trigger.
    for (auto [key, type] : {std::pair{"trigger", ParameterType::Trigger}, std::pair{"bool", ParameterType::Bool},
                             std::pair{"float", ParameterType::Float}}) {
        auto it = j.find(key);
        if (it == j.end())
            continue;
        if (!it->is_string())
            return std::string("\"") + key + "\": expected a parameter name";
        out.type = type;
        out.parameter = it->get<std::string>();
        if (type == ParameterType::Trigger)
            return {};
        auto v = j.find("value");
        if (type == ParameterType::Bool && v != j.end() && v->is_boolean()) {
            out.value = v->get<bool>() ? 1.0f : 0.0f;
            return {};
        }
        if (type == ParameterType::Float && v != j.end() && v->is_number()) {
            out.value = v->get<float>();
            return {};
        }
        return "\"value\": expected a value for the " + std::string(key) + " \"" + out.parameter + "\"";
    }
    return "a step needs \"trigger\", \"bool\" or \"float\"";
}

void AnimatorSchedule::update()
{
    auto* animator = gameObject()->GetComponent<Animator>();
    if (!animator)
        return;
    double from = m_time;
    m_time += Time::deltaTime();
    for (const ScheduleStep& s : steps) {
        bool due = false;
        if (period > 0.0f) {
            // Steps at the same phase of a later period are due again.
            double k = std::floor((m_time - s.at) / period);
            // Latest occurrence not after the clock: with period 8 and a step at 2, a frame from
            // 9.9 to 10.1 gives k = 1 and at = 10, which is due. Before the first occurrence k is
            // negative.
            double at = s.at + k * period;
            due = k >= 0.0 && at >= from && at < m_time;
        } else {
            // The span excludes its end: a step exactly at m_time waits for the next frame, where
            // it equals `from`.
            due = s.at >= from && s.at < m_time;
        }
        if (!due)
            continue;
        switch (s.type) {
        case ParameterType::Trigger:
            animator->SetTrigger(s.parameter);
            break;
        case ParameterType::Bool:
            animator->SetBool(s.parameter, s.value != 0.0f);
            break;
        case ParameterType::Float:
            animator->SetFloat(s.parameter, s.value);
            break;
        }
    }
}

void AnimatorSchedule::describe(TypeBuilder<AnimatorSchedule>& type)
{
    type.field("steps", &AnimatorSchedule::steps).field("period", &AnimatorSchedule::period);
}

} // namespace engine
