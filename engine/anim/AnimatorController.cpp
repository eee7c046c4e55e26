/*
 * Builds a controller from JSON, turning the names in the text into indices: conditions hold a
 * parameter's index and transitions a state's. Parameters are read first, then states and the
 * default state, and transitions last, since they look up both. The reading helpers return an
 * error text, empty on success, and the first error ends the parse, so a controller is handed out
 * whole or not at all. A single clip can also be wrapped in a one-state controller without any
 * JSON.
 */
#include "engine/anim/AnimatorController.h"

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"

namespace engine {

using json = nlohmann::json;

namespace {

// Reads conditions and transitions for one controller. It holds references only, so it must not
// outlive the controller, and its lookups work only once parameters and states are filled.
struct Reader {
    AnimatorController& controller;
    const std::vector<AnimatorParameter>& parameters;

    // The declared type of the parameter picks the comparison: a trigger needs no value, a bool
    // needs "equals", a float "greater" or "less". Other keys are ignored.
    std::string condition(const json& j, const std::string& at, TransitionCondition& out) const
    {
        if (!j.is_object() || !j.contains("parameter") || !j["parameter"].is_string())
            return at + ": expected { \"parameter\": name, ... }";
        std::string name = j["parameter"].get<std::string>();
        out.parameter = controller.findParameter(name);
        if (out.parameter < 0)
            return at + ": no parameter \"" + name + "\"";
        const AnimatorParameter& p = parameters[std::size_t(out.parameter)];
        switch (p.type) {
        case ParameterType::Trigger:
            out.mode = ConditionMode::Trigger;
            return {};
        case ParameterType::Bool:
            if (!j.contains("equals") || !j["equals"].is_boolean())
                return at + ": the bool \"" + name + "\" needs \"equals\": true or false";
            out.mode = ConditionMode::Equals;
            out.threshold = j["equals"].get<bool>() ? 1.0f : 0.0f;
            return {};
        case ParameterType::Float:
            // "greater" wins when both keys hold numbers; a range such as 0.1 to 0.5 takes two
            // conditions on the same parameter.
            if (j.contains("greater") && j["greater"].is_number()) {
                out.mode = ConditionMode::Greater;
                out.threshold = j["greater"].get<float>();
                return {};
            }
            if (j.contains("less") && j["less"].is_number()) {
                out.mode = ConditionMode::Less;
                out.threshold = j["less"].get<float>();
                return {};
            }
            return at + ": the float \"" + name + "\" needs \"greater\" or \"less\" with a number";
        }
        return at + ": bad condition";
    }

    // The path in at is shown in errors and grows on the way down, giving for example
    // .transitions[2].conditions[0] for the first condition of the third transition.
    std::string transition(const json& j, const std::string& at, AnimatorTransition& out) const
    {
        if (!j.is_object())
            return at + ": expected an object, found " + describeJsonType(j);
        auto to = j.find("to");
        if (to == j.end() || !to->is_string())
            return at + ".to: expected the name of a state";
        out.to = controller.findState(to->get<std::string>());
        if (out.to < 0)
            return at + ".to: no state \"" + to->get<std::string>() + "\"";
        // An absent or null exit time leaves the field as it was, and the check at the end reads a
        // negative value as none; that is why negative numbers in the JSON are refused.
        if (auto it = j.find("exitTime"); it != j.end() && !it->is_null()) {
            if (!it->is_number() || it->get<float>() < 0.0f)
                return at + ".exitTime: expected a normalised time, at least 0";
            out.exitTime = it->get<float>();
        }
        if (auto it = j.find("duration"); it != j.end()) {
            if (!it->is_number() || it->get<float>() < 0.0f)
                return at + ".duration: expected seconds, at least 0";
            out.duration = it->get<float>();
        }
        if (auto it = j.find("canTransitionToSelf"); it != j.end()) {
            if (!it->is_boolean())
                return at + ".canTransitionToSelf: expected true or false";
            out.canTransitionToSelf = it->get<bool>();
        }
        if (auto it = j.find("conditions"); it != j.end()) {
            if (!it->is_array())
                return at + ".conditions: expected an array";
            for (std::size_t i = 0; i < it->size(); ++i) {
                TransitionCondition c;
                if (std::string err = condition((*it)[i], at + ".conditions[" + std::to_string(i) + "]", c);
                    !err.empty())
                    return err;
                out.conditions.push_back(c);
            }
        }
        // With neither, the transition would pass every test and fire at the first chance.
        if (out.conditions.empty() && out.exitTime < 0.0f)
            return at + ": a transition needs conditions or an exit time";
        return {};
    }
};

} // namespace

// A linear search with an exact name match. Indices stay valid because parsing only appends, and
// Animator uses them as slots for its values.
int AnimatorController::findParameter(std::string_view name) const
{
    for (std::size_t i = 0; i < m_parameters.size(); ++i)
        if (m_parameters[i].name == name)
            return int(i);
    return -1;
}

int AnimatorController::findState(std::string_view name) const
{
    for (std::size_t i = 0; i < m_states.size(); ++i)
        if (m_states[i].name == name)
            return int(i);
    return -1;
}

Result<std::shared_ptr<AnimatorController>> AnimatorController::parse(std::string_view text, const std::string& origin)
{
    // The false turns parse exceptions off; malformed text yields a discarded value, tested below.
    json root = json::parse(text, nullptr, false);
    const std::string where = "animator controller \"" + origin + "\"";
    if (root.is_discarded() || !root.is_object())
        return Error{where + ": not a JSON object"};
    auto c = std::make_shared<AnimatorController>();
    c->m_name = origin;

    if (auto it = root.find("parameters"); it != root.end()) {
        if (!it->is_array())
            return Error{where + ".parameters: expected an array"};
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& p = (*it)[i];
            std::string at = where + ".parameters[" + std::to_string(i) + "]";
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("type") ||
                !p["type"].is_string())
                return Error{at + ": expected { \"name\": ..., \"type\": \"bool\" | \"float\" | \"trigger\" }"};
            AnimatorParameter param;
            param.name = p["name"].get<std::string>();
            std::string type = p["type"].get<std::string>();
            // Lookups return the first match, so a second parameter of the same name could not be
            // reached.
            if (c->findParameter(param.name) >= 0)
                return Error{at + ": a second parameter named \"" + param.name + "\""};
            if (type == "bool")
                param.type = ParameterType::Bool;
            else if (type == "float")
                param.type = ParameterType::Float;
            else if (type == "trigger")
                param.type = ParameterType::Trigger;
            else
                return Error{at + ".type: unknown type \"" + type + "\" (bool, float or trigger)"};
            // A trigger takes a bool default; true means it starts out set.
            if (auto d = p.find("default"); d != p.end()) {
                if (param.type == ParameterType::Float && d->is_number())
                    param.defaultValue = d->get<float>();
                else if (param.type != ParameterType::Float && d->is_boolean())
                    param.defaultValue = d->get<bool>() ? 1.0f : 0.0f;
                else
                    return Error{at + ".default: does not suit a " + type + " parameter"};
            }
            c->m_parameters.push_back(std::move(param));
        }
    }

    auto states = root.find("states");
    // At least one state is required, because Animator indexes the default state when it binds.
    if (states == root.end() || !states->is_array() || states->empty())
        return Error{where + ".states: expected a non-empty array"};
    for (std::size_t i = 0; i < states->size(); ++i) {
        const json& s = (*states)[i];
        std::string at = where + ".states[" + std::to_string(i) + "]";
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
            return Error{at + ": expected { \"name\": ..., \"clip\": ... }"};
        AnimatorState state;
        state.name = s["name"].get<std::string>();
        if (c->findState(state.name) >= 0)
            return Error{at + ": a second state named \"" + state.name + "\""};
        // The clip is optional: a state without one holds the parts at rest, and its exit times
        // count as reached at once.
        if (auto it = s.find("clip"); it != s.end()) {
            if (!it->is_string())
                return Error{at + ".clip: expected the clip's asset name"};
            state.clip = it->get<std::string>();
        }
        // Speed 0 freezes the state. Negative speeds are refused; events fire only while time
        // moves forward.
        if (auto it = s.find("speed"); it != s.end()) {
            if (!it->is_number() || it->get<float>() < 0.0f)
                return Error{at + ".speed: expected a number, at least 0"};
            state.speed = it->get<float>();
        }
        c->m_states.push_back(std::move(state));
    }
    // A value that is not a string gives -1 as well, so it ends in the same error as an unknown
    // name.
    if (auto it = root.find("defaultState"); it != root.end()) {
        c->m_defaultState = it->is_string() ? c->findState(it->get<std::string>()) : -1;
        if (c->m_defaultState < 0)
            return Error{where + ".defaultState: no state " + it->dump()};
    }

    Reader reader{*c, c->m_parameters};
    if (auto it = root.find("transitions"); it != root.end()) {
        if (!it->is_array())
            return Error{where + ".transitions: expected an array"};
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& t = (*it)[i];
            std::string at = where + ".transitions[" + std::to_string(i) + "]";
            // A non-object entry, a missing or non-string "from" and an unknown state all end as
            // -1 and share one message.
            int from = t.is_object() && t.contains("from") && t["from"].is_string()
                           ? c->findState(t["from"].get<std::string>())
                           : -1;
            if (from < 0)
                return Error{at + ".from: expected the name of a state"};
            AnimatorTransition tr;
            if (std::string err = reader.transition(t, at, tr); !err.empty())
                return Error{err};
            // Kept with the state it leaves, in the order of the JSON array, which is the order
            // Animator tries them in.
            c->m_states[std::size_t(from)].transitions.push_back(std::move(tr));
        }
    }
    if (auto it = root.find("anyState"); it != root.end()) {
        if (!it->is_array())
            return Error{where + ".anyState: expected an array"};
        for (std::size_t i = 0; i < it->size(); ++i) {
            // A "from" in these entries is not read, since they apply whatever state is playing.
            AnimatorTransition tr;
            if (std::string err = reader.transition((*it)[i], where + ".anyState[" + std::to_string(i) + "]", tr);
                !err.empty())
                return Error{err};
            c->m_anyState.push_back(std::move(tr));
        }
    }
    return c;
}

// The state takes the clip's name, so Play with that name restarts it. There are no transitions,
// so nothing leads out of it. The clip itself is loaded when an Animator binds the controller.
std::shared_ptr<AnimatorController> AnimatorController::single(const std::string& clip)
{
    auto c = std::make_shared<AnimatorController>();
    c->m_name = clip;
    AnimatorState state;
    state.name = clip;
    state.clip = clip;
    c->m_states.push_back(std::move(state));
    return c;
}

} // namespace engine
