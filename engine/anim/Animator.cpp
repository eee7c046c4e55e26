// Sections: value helpers; set-up and binding; parameters; playback and state; stepping the state
// machine; posing.
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationLibrary.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

// --- value helpers -------------------------------------------------------------------------------

const char* typeName(ParameterType t)
{
    switch (t) {
    case ParameterType::Bool:
        return "bool";
    case ParameterType::Float:
        return "float";
    case ParameterType::Trigger:
        return "trigger";
    }
    return "?";
}

glm::vec4 toVec4(const glm::quat& q)
{
    return {q.x, q.y, q.z, q.w};
}

glm::quat toQuat(const glm::vec4& v)
{
    // glm's constructor takes w first, while the packed form keeps it last.
    return glm::quat(v.w, v.x, v.y, v.z);
}

// Reads a part's local value in the form channels store. Position and scale leave w at 0, so two
// readings can be compared as whole vectors.
glm::vec4 read(const Transform& t, AnimProperty property)
{
    switch (property) {
    case AnimProperty::Position:
        return glm::vec4(t.localPosition(), 0.0f);
    case AnimProperty::Scale:
        return glm::vec4(t.localScale(), 0.0f);
    case AnimProperty::Rotation:
        return toVec4(t.localRotation());
    }
    return glm::vec4(0.0f);
}

glm::vec4 blend(AnimProperty property, const glm::vec4& a, const glm::vec4& b, float w)
{
    if (property != AnimProperty::Rotation)
        return glm::mix(a, b, w);
    // Normalised lerp on the shorter arc: cheap, and smooth enough for cross-fades.
    glm::vec4 to = glm::dot(a, b) < 0.0f ? -b : b;
    // Mixing two unit quaternions shortens the result: halfway between rotations 90 degrees apart
    // its length is about 0.92, so it must be scaled back to 1 to be a rotation.
    return glm::normalize(glm::mix(a, to, w));
}

} // namespace

// --- set-up and binding --------------------------------------------------------------------------

void Animator::setControllerName(const std::string& name)
{
    m_controllerName = name;
    setController(name.empty() ? nullptr : AnimationLibrary::controller(name));
}

void Animator::setClipName(const std::string& name)
{
    setController(name.empty() ? nullptr : AnimatorController::single(name));
}

// Swaps the controller and discards all play state. Both name setters end here, so whichever of a
// controller and a clip is set last is the one that plays.
void Animator::setController(std::shared_ptr<const AnimatorController> controller)
{
    m_controller = std::move(controller);
    m_bound = false;
    // One float per parameter, in the controller's order. They are filled here rather than at
    // binding, so parameters can be set while the object is still inactive.
    m_values.clear();
    if (m_controller)
        for (const AnimatorParameter& p : m_controller->parameters())
            m_values.push_back(p.defaultValue);
    m_current = {};
    m_next = {};
    // Parts are bound once the object's tree exists (a template sets this before its children are built).
    if (gameObject() && gameObject()->activeInHierarchy())
        ensureBound();
}

void Animator::awake()
{
    ensureBound();
}

// Resolves the clips of all states to the transforms they move, once per controller; later calls
// return at the first test. Play and advance call it too, so neither depends on awake having run.
void Animator::ensureBound()
{
    if (m_bound || !m_controller || !gameObject())
        return;
    m_bound = true;
    m_channels.clear();
    // Bindings share their index with the controller's states. A state without a clip, or whose
    // clip did not load, keeps an empty binding and shows the rest pose.
    m_bindings.assign(m_controller->states().size(), Binding{});
    for (std::size_t s = 0; s < m_controller->states().size(); ++s) {
        const AnimatorState& state = m_controller->states()[s];
        if (state.clip.empty())
            continue;
        Binding& binding = m_bindings[s];
        binding.clip = AnimationLibrary::clip(state.clip);
        if (!binding.clip)
            continue;
        for (std::size_t c = 0; c < binding.clip->curves().size(); ++c) {
            const AnimationCurve& curve = binding.clip->curves()[c];
            Transform* target = curve.path.empty() ? transform() : transform()->find(curve.path);
            if (!target) {
                Log::warning("Animator on \"", gameObject()->name(), "\": clip \"", binding.clip->name(),
                             "\" animates \"", curve.path, "\", which is not below the object");
                continue;
            }
            // A target and property pair gets one channel, shared by the curves of all states. If
            // Idle and Run both rotate "Body/ArmL", both write the same slot, which lets a
            // cross-fade blend two poses index by index.
            std::size_t channel = 0;
            while (channel < m_channels.size() &&
                   !(m_channels[channel].target.get() == target && m_channels[channel].property == curve.property))
                ++channel;
            if (channel == m_channels.size()) {
                glm::vec4 rest = read(*target, curve.property);
                // The last field is the value written most recently. Starting it equal to the rest
                // keeps the first pose from seeing a move that nobody made.
                m_channels.push_back({Ref<Transform>(target), curve.property, rest, false, rest});
            }
            // One additive clip is enough to make the channel layered for all states, including
            // those whose clips set the part outright.
            m_channels[channel].layered |= binding.clip->additive();
            // A curve whose target was not found gets no pair, so sampling skips it.
            binding.curveToChannel.emplace_back(c, channel);
        }
    }
    m_pose.resize(m_channels.size());
    m_nextPose.resize(m_channels.size());
    // The default state must be a valid index, as the next line uses it to look up a binding.
    m_current = {m_controller->defaultState(), 0.0, 0.0};
    if (const Binding& first = m_bindings[std::size_t(m_current.state)]; first.clip)
        m_current.time = m_current.previous = double(cycleOffset) * first.clip->length();
    m_next = {};
    applyPose(true);
}

// --- parameters ----------------------------------------------------------------------------------

int Animator::parameter(std::string_view name, ParameterType type, const char* caller) const
{
    const char* object = gameObject() ? gameObject()->name().c_str() : "?";
    GROVE_CHECK_OR_RETURN(m_controller, -1, "Animator.", caller, " on \"", object,
                          "\": no controller, so no parameter \"", name, "\"");
    int index = m_controller->findParameter(name);
    GROVE_CHECK_OR_RETURN(index >= 0, -1, "Animator.", caller, " on \"", object, "\": controller \"",
                          m_controller->name(), "\" has no parameter \"", name, "\"");
    ParameterType actual = m_controller->parameters()[std::size_t(index)].type;
    GROVE_CHECK_OR_RETURN(actual == type, -1, "Animator.", caller, " on \"", object, "\": \"", name, "\" is a ",
                          typeName(actual), " parameter, not a ", typeName(type));
    return index;
}

// Bools and triggers are stored as 1 or 0 beside the floats, so transition conditions can test one
// kind of value.
void Animator::SetBool(std::string_view name, bool value)
{
    if (int i = parameter(name, ParameterType::Bool, "SetBool"); i >= 0)
        m_values[std::size_t(i)] = value ? 1.0f : 0.0f;
}

void Animator::SetFloat(std::string_view name, float value)
{
    if (int i = parameter(name, ParameterType::Float, "SetFloat"); i >= 0)
        m_values[std::size_t(i)] = value;
}

// The trigger stays set over any number of frames until a transition conditioned on it fires or
// ResetTrigger clears it.
void Animator::SetTrigger(std::string_view name)
{
    if (int i = parameter(name, ParameterType::Trigger, "SetTrigger"); i >= 0)
        m_values[std::size_t(i)] = 1.0f;
}

void Animator::ResetTrigger(std::string_view name)
{
    if (int i = parameter(name, ParameterType::Trigger, "ResetTrigger"); i >= 0)
        m_values[std::size_t(i)] = 0.0f;
}

bool Animator::GetBool(std::string_view name) const
{
    int i = parameter(name, ParameterType::Bool, "GetBool");
    return i >= 0 && m_values[std::size_t(i)] != 0.0f;
}

float Animator::GetFloat(std::string_view name) const
{
    int i = parameter(name, ParameterType::Float, "GetFloat");
    return i >= 0 ? m_values[std::size_t(i)] : 0.0f;
}

bool Animator::GetTrigger(std::string_view name) const
{
    int i = parameter(name, ParameterType::Trigger, "GetTrigger");
    return i >= 0 && m_values[std::size_t(i)] != 0.0f;
}

// --- playback and state --------------------------------------------------------------------------

void Animator::Play(std::string_view state)
{
    ensureBound();
    int index = m_controller ? m_controller->findState(state) : -1;
    GROVE_CHECK_OR_RETURN(index >= 0, , "Animator.Play on \"", gameObject() ? gameObject()->name() : "?",
                          "\": no state \"", state, "\"");
    // A zero duration cuts straight over: a running cross-fade is dropped, and playing the current
    // state again restarts it at 0.
    enter(index, 0.0f);
    // Shows the new state without waiting for the next frame. Events at time 0 still wait for the
    // next advance, whose interval starts there.
    applyPose();
}

// During a cross-fade this is the state fading out; nextStateName gives the one fading in. The
// view points into the controller, so it must not outlive it.
std::string_view Animator::currentStateName() const
{
    if (!m_controller || m_current.state < 0)
        return {};
    return m_controller->states()[std::size_t(m_current.state)].name;
}

std::string_view Animator::nextStateName() const
{
    if (!m_controller || m_next.state < 0)
        return {};
    return m_controller->states()[std::size_t(m_next.state)].name;
}

// Play time in clip lengths, not wrapped: 2.5 on a looping clip is halfway through its third pass.
// A state with no clip or a zero-length one counts as finished, at 1.
float Animator::normalizedTime() const
{
    if (!m_controller || m_current.state < 0)
        return 0.0f;
    const Binding* b = m_bound ? &m_bindings[std::size_t(m_current.state)] : nullptr;
    if (!b || !b->clip || b->clip->length() <= 0.0f)
        return 1.0f;
    return float(m_current.time / b->clip->length());
}

// Share of the cross-fade that has passed, used as the blend weight: 0.1 s into a 0.4 s fade gives
// 0.25. Outside a fade it is 0.
float Animator::transitionProgress() const
{
    if (m_next.state < 0 || m_fadeDuration <= 0.0f)
        return 0.0f;
    return std::min(1.0f, m_fadeElapsed / m_fadeDuration);
}

int Animator::addEventListener(std::function<void(const std::string&)> listener)
{
    // Ids count up and are not reused after a removal, so a stale id cannot remove a later
    // listener.
    m_listeners.emplace_back(++m_nextListener, std::move(listener));
    return m_nextListener;
}

void Animator::removeEventListener(int id)
{
    std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
}

// --- stepping the state machine ------------------------------------------------------------------

void Animator::lateUpdate()
{
    advance(Time::deltaTime());
}

// Starts a state at time 0, either as the incoming side of a cross-fade or, without a duration, as
// the current state at once. cycleOffset plays no part here; it applies only to the first state at
// binding.
void Animator::enter(int state, float duration)
{
    if (duration > 0.0f) {
        // A cross-fade that interrupts another continues from the state that was fading in.
        if (m_next.state >= 0)
            m_current = m_next;
        m_next = {state, 0.0, 0.0};
        m_fadeElapsed = 0.0f;
        m_fadeDuration = duration;
    } else {
        m_current = {state, 0.0, 0.0};
        m_next = {};
    }
}

void Animator::step(Playing& p, float deltaTime)
{
    // The event and exit-time checks need the whole interval of this step, so the old time is kept
    // before it moves on.
    p.previous = p.time;
    // The state's speed multiplies the animator's, which is already in deltaTime. Time is left
    // unwrapped, so completed loops can be counted.
    p.time += double(deltaTime) * m_controller->states()[std::size_t(p.state)].speed;
}

// Fires the events in the half-open interval of the last step. Steps share their end points, so an
// event at 0.5 is left out of 0.25 to 0.5 and fires in the step that starts at 0.5. A step that
// stands still or runs backwards fires nothing.
void Animator::fireEvents(const Playing& p)
{
    const Binding& b = m_bindings[std::size_t(p.state)];
    if (!b.clip)
        return;
    // The receivers are looked up per event: an event may add components or change parameters.
    b.clip->forEachEventBetween(p.previous, p.time, [&](const AnimationEvent& e) {
        bool received = false;
        GameObject* object = gameObject();
        // Indexed, with the size read again each round, because a called method may add a
        // component and invalidate iterators.
        for (std::size_t i = 0; i < object->components().size(); ++i) {
            Component* c = object->components()[i].get();
            if (const TypeInfo* type = c->typeInfo())
                if (const auto* fn = type->findMethod(e.function)) {
                    (*fn)(*c);
                    received = true;
                }
        }
        for (std::size_t i = 0; i < m_listeners.size(); ++i) {
            // Called through a copy, so the function stays alive if the listener removes itself or
            // adds another and the list moves.
            auto listener = m_listeners[i].second;
            listener(e.function);
            received = true;
        }
        // Remembered by function name alone: the same name in another clip is not reported again
        // by this animator.
        if (received || std::find(m_unreceived.begin(), m_unreceived.end(), e.function) != m_unreceived.end())
            return;
        m_unreceived.push_back(e.function);
        Log::error("Animator on \"", object->name(), "\": event \"", e.function, "\" of clip \"", b.clip->name(),
                   "\" has no receiver (no component of the object registers a method of that name); later ones go",
                   " unreported");
    });
}

// Tells whether the state has played up to the exit time, given in clip lengths. Without a clip,
// or with a zero-length one, there is nothing to wait for.
bool Animator::exitTimeReached(const Playing& p, float exitTime) const
{
    const Binding& b = m_bindings[std::size_t(p.state)];
    if (!b.clip || b.clip->length() <= 0.0f)
        return true;
    double length = b.clip->length();
    double now = p.time / length;
    // From 1 upwards the exit time counts whole passes, so 2.5 on a looping clip waits for two and
    // a half of them.
    if (!b.clip->loop() || exitTime >= 1.0f)
        return now >= exitTime;
    // A looping state reaches an exit time below 1 once in every loop; a long step may jump over it.
    double before = p.previous / length;
    // With exit time 0.9, a step from 0.85 to 1.05 ends at fraction 0.05, below 0.9; the change of
    // whole part from 0 to 1 shows that the point was passed.
    return now - std::floor(now) >= exitTime || std::floor(now) > std::floor(before);
}

// All conditions must hold, and an empty list holds, so a transition without conditions depends on
// its exit time alone.
bool Animator::conditionsHold(const AnimatorTransition& t) const
{
    for (const TransitionCondition& c : t.conditions) {
        float v = m_values[std::size_t(c.parameter)];
        bool holds = c.mode == ConditionMode::Trigger   ? v != 0.0f
                     : c.mode == ConditionMode::Equals  ? v == c.threshold
                     : c.mode == ConditionMode::Greater ? v > c.threshold
                                                        : v < c.threshold;
        if (!holds)
            return false;
    }
    return true;
}

// Takes the first transition in list order that passes, so order is priority, and at most one
// fires per call.
bool Animator::tryTransitions(const std::vector<AnimatorTransition>& transitions, bool fromAnyState)
{
    for (const AnimatorTransition& t : transitions) {
        // Compares with the state being faded to, if there is one. Without this, a condition that
        // stays true would start the same state afresh every frame.
        if (fromAnyState && !t.canTransitionToSelf && (t.to == (m_next.state >= 0 ? m_next.state : m_current.state)))
            continue;
        // A negative exit time means none. During a cross-fade the time is measured on the state
        // fading out.
        if (t.exitTime >= 0.0f && !exitTimeReached(m_current, t.exitTime))
            continue;
        if (!conditionsHold(t))
            continue;
        // The transition that fires uses up its triggers; other set triggers wait for their own.
        for (const TransitionCondition& c : t.conditions)
            if (c.mode == ConditionMode::Trigger)
                m_values[std::size_t(c.parameter)] = 0.0f;
        enter(t.to, t.duration);
        return true;
    }
    return false;
}

// One frame of the machine: move time, fire events, finish a completed fade, choose a transition,
// then pose, so the pose already reflects a state entered in this frame.
void Animator::advance(float deltaTime)
{
    ensureBound();
    if (!m_controller || m_current.state < 0)
        return;
    float dt = deltaTime * speed;
    step(m_current, dt);
    fireEvents(m_current);
    // Tested after the current state's events have fired, since a handler may call Play and end
    // the fade.
    if (m_next.state >= 0) {
        step(m_next, dt);
        fireEvents(m_next);
        // The fade runs on the animator's speed but not on the state's, so a speed of 0 freezes
        // the fade along with the clips.
        m_fadeElapsed += dt;
        if (m_fadeElapsed >= m_fadeDuration) {
            // The incoming state keeps the time it reached while fading in, so its motion goes on
            // without a jump.
            m_current = m_next;
            m_next = {};
        }
    }
    // Transitions from any state may interrupt a cross-fade; the current state's own wait until it
    // is over. When one of the first kind fires, the second list is not tried.
    if (!tryTransitions(m_controller->anyStateTransitions(), true) && m_next.state < 0)
        tryTransitions(m_controller->states()[std::size_t(m_current.state)].transitions, false);
    applyPose();
}

// --- posing --------------------------------------------------------------------------------------

void Animator::sample(const Playing& p, std::vector<glm::vec4>& pose) const
{
    // Starting from the rest values returns parts that this state's clip does not move to their
    // rest, instead of leaving them where another state put them.
    for (std::size_t i = 0; i < m_channels.size(); ++i)
        pose[i] = m_channels[i].rest;
    const Binding& b = m_bindings[std::size_t(p.state)];
    if (!b.clip)
        return;
    float t = b.clip->localTime(p.time);
    for (const auto& [curveIndex, channel] : b.curveToChannel) {
        // Rotation keys are interpolated as Euler degrees and only then made a quaternion, so keys
        // of 0 and 360 give a full turn.
        glm::vec3 v = b.clip->curves()[curveIndex].evaluate(t);
        const glm::vec4& rest = m_channels[channel].rest;
        switch (m_channels[channel].property) {
        case AnimProperty::Position:
            pose[channel] = glm::vec4(b.clip->additive() ? glm::vec3(rest) + v : v, 0.0f);
            break;
        case AnimProperty::Scale:
            // Additive scales multiply, so a key of 1 leaves the part as it is and 0 collapses it.
            pose[channel] = glm::vec4(b.clip->additive() ? glm::vec3(rest) * v : v, 0.0f);
            break;
        case AnimProperty::Rotation: {
            // An additive turn happens in the part's own frame, after the rotation it rests at.
            glm::quat q = Transform::eulerToQuat(v);
            pose[channel] = toVec4(b.clip->additive() ? toQuat(rest) * q : q);
            break;
        }
        }
    }
}

// Samples the playing states and writes the result to the transforms. With atBind set, layered
// parts are computed but not written.
void Animator::applyPose(bool atBind)
{
    if (m_current.state < 0 || m_channels.empty())
        return;
    // A layered part that other code placed anew since the last pose (an effector, a walk) keeps that
    // place as its rest; one nobody touched keeps the rest it had, so offsets never pile up.
    for (Channel& c : m_channels)
        if (const Transform* t = c.target.get(); c.layered && t && read(*t, c.property) != c.written)
            c.rest = read(*t, c.property);
    sample(m_current, m_pose);
    if (m_next.state >= 0) {
        sample(m_next, m_nextPose);
        float w = transitionProgress();
        for (std::size_t i = 0; i < m_channels.size(); ++i)
            m_pose[i] = blend(m_channels[i].property, m_pose[i], m_nextPose[i], w);
    }
    for (std::size_t i = 0; i < m_channels.size(); ++i) {
        Channel& c = m_channels[i];
        // A part whose reference has become null is skipped, but its channel stays, because the
        // bindings refer to channels by index.
        Transform* t = c.target.get();
        // Other components may still read a layered part's place while the scene starts: leave it as authored.
        if (!t || (atBind && c.layered))
            continue;
        switch (c.property) {
        case AnimProperty::Position:
            t->setLocalPosition(glm::vec3(m_pose[i]));
            break;
        case AnimProperty::Scale:
            t->setLocalScale(glm::vec3(m_pose[i]));
            break;
        case AnimProperty::Rotation:
            t->setLocalRotation(toQuat(m_pose[i]));
            break;
        }
        // Read back from the transform because the next pose compares exactly with what it
        // returns. With rest 2 and offset 0.5, 2.5 is stored; finding 2.5 again keeps the rest at
        // 2, while finding 5 makes 5 the new rest.
        c.written = read(*t, c.property);
    }
}

void Animator::describe(TypeBuilder<Animator>& type)
{
    // The two names go through setters because they load assets and reset play. cycleOffset is a
    // plain field read only at binding, so a later change waits for the next controller.
    type.property("controller", &Animator::setControllerName)
        .property("clip", &Animator::setClipName)
        .field("speed", &Animator::speed)
        .field("cycleOffset", &Animator::cycleOffset);
}

} // namespace engine
