// Animator controllers: parameters, states playing clips, and the transitions between them.
//
//   { "parameters": [ { "name": "Run", "type": "bool" }, { "name": "Speed", "type": "float", "default": 1 },
//                     { "name": "Atk", "type": "trigger" } ],
//     "defaultState": "Idle",
//     "states": [ { "name": "Idle", "clip": "Anim/Knight/Idle" }, { "name": "Run", "clip": "...", "speed": 1.2 } ],
//     "transitions": [ { "from": "Idle", "to": "Run", "duration": 0.15,
//                        "conditions": [ { "parameter": "Run", "equals": true } ] },
//                      { "from": "Attack", "to": "Idle", "exitTime": 0.9 } ],
//     "anyState": [ { "to": "Die", "conditions": [ { "parameter": "Die", "equals": true } ] } ] }
//
// A condition names a parameter and, by its type, one of "equals" (bool), "greater" or "less" (float);
// a trigger condition names the trigger alone. "exitTime" is in normalised time of the source state
// (0.9 of its clip's length); "duration" is the cross-fade in seconds. A transition may fire when all
// of its conditions hold and its exit time (if any) has been reached; any-state transitions are tried
// first and never lead to the state already playing unless "canTransitionToSelf" is true.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

enum class ParameterType { Bool, Float, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    /// The starting value (bools and triggers: 0 or 1).
    float defaultValue = 0.0f;
};

enum class ConditionMode { Equals, Greater, Less, Trigger };

struct TransitionCondition {
    int parameter = -1;
    ConditionMode mode = ConditionMode::Equals;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    /// Index of the target state.
    int to = -1;
    std::vector<TransitionCondition> conditions;
    /// Normalised time of the source state; < 0 when the transition has none.
    float exitTime = -1.0f;
    /// Cross-fade in seconds.
    float duration = 0.0f;
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    /// The clip's asset name (loaded when an animator binds the controller); empty: a pose-less state.
    std::string clip;
    float speed = 1.0f;
    std::vector<AnimatorTransition> transitions;
};

class AnimatorController {
public:
    /// The type this is stored under in packages and keyed by in caches.
    static constexpr std::string_view kTypeName = "AnimatorController";
    /// Parses controller JSON; `origin` names the controller in error messages.
    static Result<std::shared_ptr<AnimatorController>> parse(std::string_view text, const std::string& origin);
    /// A controller of one state, named after the clip asset `clip`, that plays it with no parameters.
    static std::shared_ptr<AnimatorController> single(const std::string& clip);

    const std::string& name() const { return m_name; }
    const std::vector<AnimatorParameter>& parameters() const { return m_parameters; }
    const std::vector<AnimatorState>& states() const { return m_states; }
    const std::vector<AnimatorTransition>& anyStateTransitions() const { return m_anyState; }
    int defaultState() const { return m_defaultState; }

    /// Index of the named parameter or state, -1 when there is none.
    int findParameter(std::string_view name) const;
    int findState(std::string_view name) const;

private:
    std::string m_name;
    std::vector<AnimatorParameter> m_parameters;
    std::vector<AnimatorState> m_states;
    std::vector<AnimatorTransition> m_anyState;
    int m_defaultState = 0;
};

} // namespace engine
