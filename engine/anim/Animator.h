// The Animator plays an AnimatorController on its object: it holds the parameter values, runs the
// state machine once a frame (late, after the frame's game logic set its parameters), cross-fades
// between states, poses the parts its clips name and calls the clips' events by name on the
// components of its own object.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistryFwd.h"

namespace engine {

class Animator : public Component {
public:
    static void describe(TypeBuilder<Animator>& type);

    /// Scales the playback speed of every state.
    float speed = 1.0f;
    /// Where the default state starts, as a fraction of its clip's length, taken when the controller is
    /// bound: parts that share one looping clip move out of step.
    float cycleOffset = 0.0f;

    /// Uses the controller asset `name` (AnimationLibrary); the template field "controller".
    void setControllerName(const std::string& name);
    /// Plays the clip asset `name` alone, as a controller of that one state would; the template field "clip".
    void setClipName(const std::string& name);
    /// Uses `controller` (nullptr: none); starts in its default state with default parameter values.
    void setController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return m_controller.get(); }

    /// Parameter access by name. An unknown name or a parameter of another type is a logged error.
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    /// Sets a trigger; it stays set until a transition that tests it fires (consuming it) or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    /// True while the trigger is set and not yet consumed.
    bool GetTrigger(std::string_view name) const;

    /// Jumps to the state `name` at once, without a cross-fade.
    void Play(std::string_view state);
    /// The state playing (the source while cross-fading); empty without a controller.
    std::string_view currentStateName() const;
    /// The cross-fade's target, empty when not cross-fading.
    std::string_view nextStateName() const;
    bool isInTransition() const { return m_next.state >= 0; }
    /// Play time of the current state over its clip's length (1.5: half way through the second loop).
    float normalizedTime() const;
    /// How far the cross-fade has gone, 0 to 1 (0 when not cross-fading).
    float transitionProgress() const;

    /// Also tells `listener` of every event fired (by function name). A listener counts as a receiver,
    /// so an event it hears is no error. Returns an id for removeEventListener.
    int addEventListener(std::function<void(const std::string&)> listener);
    void removeEventListener(int id);

    /// Runs the state machine for `deltaTime` seconds and poses the parts (lateUpdate calls it).
    void advance(float deltaTime);

    void awake() override;
    void lateUpdate() override;

private:
    struct Channel {
        Ref<Transform> target;
        AnimProperty property;
        // Position and scale in xyz; rotations as quaternion (x, y, z, w).
        glm::vec4 rest;
        // Moved by an additive clip: the rest follows whatever else placed the part since the last pose.
        bool layered = false;
        glm::vec4 written{0.0f};
    };
    struct Binding {
        std::shared_ptr<const AnimationClip> clip;
        std::vector<std::pair<std::size_t, std::size_t>> curveToChannel;
    };
    struct Playing {
        int state = -1;
        double time = 0.0;
        double previous = 0.0;
    };

    void ensureBound();
    int parameter(std::string_view name, ParameterType type, const char* caller) const;
    void enter(int state, float duration);
    void step(Playing& p, float deltaTime);
    void fireEvents(const Playing& p);
    bool exitTimeReached(const Playing& p, float exitTime) const;
    bool conditionsHold(const AnimatorTransition& t) const;
    bool tryTransitions(const std::vector<AnimatorTransition>& transitions, bool fromAnyState);
    void sample(const Playing& p, std::vector<glm::vec4>& pose) const;
    /// Poses the parts; at bind time (`atBind`) parts moved by additive clips are left where they are.
    void applyPose(bool atBind = false);

    std::shared_ptr<const AnimatorController> m_controller;
    std::string m_controllerName;
    bool m_bound = false;
    std::vector<float> m_values;
    std::vector<Binding> m_bindings; // per state
    std::vector<Channel> m_channels;
    std::vector<glm::vec4> m_pose;
    std::vector<glm::vec4> m_nextPose;
    Playing m_current;
    Playing m_next;
    float m_fadeElapsed = 0.0f;
    float m_fadeDuration = 0.0f;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> m_listeners;
    int m_nextListener = 0;
    // Events that found no receiver, reported once each: a model may play its clips before the
    // component that answers them is added (or without it, as a display model).
    std::vector<std::string> m_unreceived;
};

/// Registers Animator and AnimatorSchedule for scene files and the anim decoders (idempotent).
void registerAnimTypes();

} // namespace engine
