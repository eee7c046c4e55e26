// Sections: fixture and clips; states, triggers and transitions; events; errors and templates;
// ambient motion.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSchedule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "support/LogCapture.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// --- fixture and clips ---------------------------------------------------------------------------

// Counts the animation events that reach it by name.
class Receiver : public Component {
public:
    int atk = 0;
    int die = 0;
    void AtkEvent() { ++atk; }
    void DieEvent() { ++die; }
};

// Clips that hold the part "Body" at one x position, so the pose tells which state is shown.
std::string holdClip(float x, float length, bool loop, const std::string& events = "")
{
    // The clip has a single key at time 0, so the position is the same at every moment of the clip
    // and a blend of two clips can be read straight from x. The `events` text goes between the
    // brackets as it stands: it must be comma-separated JSON objects, and the default leaves an
    // empty list.
    return R"({ "length": )" + std::to_string(length) + R"(, "loop": )" + (loop ? "true" : "false") +
           R"(, "curves": [ { "path": "Body", "property": "position", "keys": [ [0, )" + std::to_string(x) +
           R"(, 0, 0] ] } ], "events": [ )" + events + " ] }";
}

// The controller that most tests run. Transitions without a "duration" switch at once; only Run to
// Idle fades. Attack to Idle has an exit time and no condition, so an attack ends by itself, while
// Run to Hit needs both its trigger and its exit time. Walk plays the clip of Run at half speed
// and so also holds x at 1: tell those two apart by state name, not by pose.
const char* kController = R"({
  "parameters": [ { "name": "Run", "type": "bool" }, { "name": "Speed", "type": "float", "default": 0 },
                  { "name": "Atk", "type": "trigger" }, { "name": "GetHit", "type": "trigger" },
                  { "name": "Die", "type": "bool" } ],
  "defaultState": "Idle",
  "states": [ { "name": "Idle", "clip": "Idle" }, { "name": "Run", "clip": "Run" },
              { "name": "Attack", "clip": "Attack" }, { "name": "Hit", "clip": "Hit" },
              { "name": "Die", "clip": "Die" }, { "name": "Walk", "clip": "Run", "speed": 0.5 } ],
  "transitions": [
    { "from": "Idle", "to": "Run", "conditions": [ { "parameter": "Run", "equals": true } ] },
    { "from": "Run", "to": "Idle", "duration": 0.5, "conditions": [ { "parameter": "Run", "equals": false } ] },
    { "from": "Idle", "to": "Attack", "conditions": [ { "parameter": "Atk" } ] },
    { "from": "Idle", "to": "Walk", "conditions": [ { "parameter": "Speed", "greater": 0.5 } ] },
    { "from": "Walk", "to": "Idle", "conditions": [ { "parameter": "Speed", "less": 0.5 } ] },
    { "from": "Attack", "to": "Idle", "exitTime": 0.9 },
    { "from": "Run", "to": "Hit", "exitTime": 0.5, "conditions": [ { "parameter": "GetHit" } ] },
    { "from": "Hit", "to": "Idle", "exitTime": 1 } ],
  "anyState": [ { "to": "Die", "conditions": [ { "parameter": "Die", "equals": true } ] } ]
})";

// GoogleTest builds a new fixture for each test, so a test may overwrite entries of m_assets
// without affecting the others. The clips hold Body at 0 for Idle, 1 for Run, 2 for Attack, 3 for
// Hit and 4 for Die.
class AnimatorTest : public testsupport::WorldFixture {
protected:
    AnimatorTest()
    {
        registerAnimTypes();
        // The method names registered here must match the "function" strings in the clips, because
        // events find their receiver by name. The type name is the one the template test uses to
        // build this component.
        TypeRegistry::add<Receiver>("AnimTestReceiver")
            .method("AtkEvent", &Receiver::AtkEvent)
            .method("DieEvent", &Receiver::DieEvent);
        m_assets = {
            {"Ctrl", kController},
            {"Idle", holdClip(0, 1, true)},
            {"Run", holdClip(1, 1, true, R"({ "time": 0.5, "function": "AtkEvent" })")},
            {"Attack", holdClip(2, 1, false, R"({ "time": 0.4, "function": "AtkEvent" })")},
            {"Hit", holdClip(3, 0.5, false)},
            {"Die", holdClip(4, 1, false, R"({ "time": 1, "function": "DieEvent" })")},
        };
        // The reader looks in m_assets when it is called, not when it is set. Entries that a test
        // or a derived constructor adds later are therefore found, as long as they are there
        // before an animator asks for them.
        AnimationLibrary::setReader([this](const std::string& name) -> Result<std::string> {
            auto it = m_assets.find(name);
            if (it == m_assets.end())
                return Error{"no test asset " + name};
            return it->second;
        });
    }
    // The reader holds `this`, and the library is reached through static functions that outlive
    // the fixture. Clearing it here, before the members are destroyed, keeps a later load from
    // reaching a dead map.
    ~AnimatorTest() override { AnimationLibrary::setReader(nullptr); }

    // A character root with an animated part "Body" and an event receiver.
    Animator* makeCharacter(const std::string& controller = "Ctrl")
    {
        // Body is parented before the controller is named, so that the curve path "Body" can be
        // resolved from the root when the animator binds its clips. m_receiver and m_body point at
        // the newest character only; a test that builds several must keep its own pointers to the
        // earlier ones.
        GameObject* root = GameObject::Create("Hero");
        GameObject* body = GameObject::Create("Body");
        body->transform()->setParent(root->transform(), false);
        m_receiver = root->AddComponent<Receiver>();
        m_body = body->transform();
        auto* animator = root->AddComponent<Animator>();
        animator->setControllerName(controller);
        return animator;
    }
    // Needs makeCharacter or makeBobber to have run first, since m_body is null until then.
    float bodyX() const { return m_body->localPosition().x; }

    std::map<std::string, std::string> m_assets;
    Receiver* m_receiver = nullptr;
    Transform* m_body = nullptr;
};

// --- states, triggers and transitions ------------------------------------------------------------

TEST_F(AnimatorTest, StartsInTheDefaultStateWithDefaultValues)
{
    // No frame is run here: the default state, the parameter defaults and the pose must be in
    // place as soon as the controller is set.
    Animator* a = makeCharacter();
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_FALSE(a->GetBool("Run"));
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.0f);
    EXPECT_FLOAT_EQ(bodyX(), 0.0f);
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItFires)
{
    Animator* a = makeCharacter();
    a->SetTrigger("Atk");
    EXPECT_TRUE(a->GetTrigger("Atk"));
    // Idle to Attack has no duration, so a single frame both enters the state and shows its pose,
    // with no blend from x 0 to 2.
    frames(1);
    EXPECT_EQ(a->currentStateName(), "Attack");
    EXPECT_FALSE(a->GetTrigger("Atk"));
    EXPECT_FLOAT_EQ(bodyX(), 2.0f);
    // Back in Idle after the exit time, the spent trigger does not start a second attack.
    seconds(1.0);
    EXPECT_EQ(a->currentStateName(), "Idle");
    frames(3);
    EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionTestsIt)
{
    // The trigger is set in a state that does have a transition for it, but one whose exit time is
    // not reached yet. Failing on the exit time must leave the trigger set, or the hit would be
    // lost.
    Animator* a = makeCharacter();
    a->SetBool("Run", true);
    frames(1);
    ASSERT_EQ(a->currentStateName(), "Run");
    // Idle has no GetHit transition; Run's needs an exit time of 0.5 first.
    a->SetTrigger("GetHit");
    frames(2);
    EXPECT_EQ(a->currentStateName(), "Run");
    EXPECT_TRUE(a->GetTrigger("GetHit"));
    // Two frames plus half a second pass the exit time of 0.5 in the one second Run clip. Hit
    // lasts half a second itself, so it is still the current state when checked.
    seconds(0.5);
    EXPECT_EQ(a->currentStateName(), "Hit");
    EXPECT_FALSE(a->GetTrigger("GetHit"));
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingTrigger)
{
    Animator* a = makeCharacter();
    a->SetTrigger("Atk");
    a->ResetTrigger("Atk");
    // One frame is enough for a pending Atk to start the attack, so two frames in Idle show that
    // the reset took effect.
    frames(2);
    EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, ExitTimeHoldsTheStateUntilReached)
{
    // Play enters Attack without its trigger. The clip is one second long, so seconds equal
    // normalised time: 0.85 is short of the exit time 0.9, and 0.95 is past it.
    Animator* a = makeCharacter();
    a->Play("Attack");
    seconds(0.85);
    EXPECT_EQ(a->currentStateName(), "Attack");
    seconds(0.1);
    EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, LoopingExitTimeIsReachedInEveryLoopEvenWhenSteppedOver)
{
    Animator* a = makeCharacter();
    a->SetBool("Run", true);
    frames(1);
    a->advance(0.3f);
    a->SetTrigger("GetHit");
    // The position within the loop is 0.3 before the step and 0.2 after it, both below 0.5.
    // Comparing only the end position with the exit time would miss the crossing, so the whole
    // span of the step has to be tested.
    a->advance(0.9f); // normalised 0.3 to 1.2: the step jumps over 0.5 into the next loop
    EXPECT_EQ(a->currentStateName(), "Hit");
}

TEST_F(AnimatorTest, FloatConditionsCompareStrictly)
{
    struct Case {
        float speed;
        const char* state;
    };
    // The middle case is the border: 0.5 is not greater than 0.5, so Idle stays. Each speed gets a
    // new character, because a state reached with one speed would otherwise be the starting point
    // of the next.
    for (Case c : {Case{0.4f, "Idle"}, Case{0.5f, "Idle"}, Case{0.6f, "Walk"}}) {
        Animator* a = makeCharacter();
        a->SetFloat("Speed", c.speed);
        // Calling advance directly moves this animator by an exact time, without running frames
        // for the rest of the world.
        a->advance(0.05f);
        EXPECT_EQ(a->currentStateName(), c.state) << "speed " << c.speed;
    }
}

TEST_F(AnimatorTest, CrossFadeBlendsThePosesOverItsDuration)
{
    Animator* a = makeCharacter();
    a->SetBool("Run", true);
    a->advance(0.05f);
    ASSERT_FLOAT_EQ(bodyX(), 1.0f);
    a->SetBool("Run", false);
    // The step that starts the fade adds nothing to its progress. That is why the next 0.25 gives
    // exactly half of the 0.5 duration, and x = 1 * 0.5 + 0 * 0.5 = 0.5.
    a->advance(0.05f); // the fade to Idle starts now
    EXPECT_TRUE(a->isInTransition());
    EXPECT_EQ(a->nextStateName(), "Idle");
    a->advance(0.25f);
    EXPECT_NEAR(a->transitionProgress(), 0.5f, 1e-4f);
    EXPECT_NEAR(bodyX(), 0.5f, 1e-4f);
    // The second quarter completes the fade. Only then does Idle become the current state; until
    // now it was reported as the next one.
    a->advance(0.25f);
    EXPECT_FALSE(a->isInTransition());
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(bodyX(), 0.0f);
}

TEST_F(AnimatorTest, AnyStateTransitionInterruptsAndDoesNotRestartItself)
{
    Animator* a = makeCharacter();
    a->SetBool("Run", true);
    frames(1);
    // Clearing Run starts the half second fade to Idle, so the any-state transition has a running
    // transition to interrupt. Die must replace both the outgoing and the incoming state within
    // one frame.
    a->SetBool("Run", false);
    frames(1);
    ASSERT_TRUE(a->isInTransition());
    a->SetBool("Die", true);
    frames(1);
    EXPECT_EQ(a->currentStateName(), "Die");
    // The Die parameter stays true, so its condition holds on every frame. If the state were
    // entered again each time, its time would stay near 0 and the event at the end of the clip
    // would never be reached. The time of a clip that doesn't loop keeps growing past 1, yet its
    // event at 1 is called once.
    seconds(2.0);
    EXPECT_EQ(a->currentStateName(), "Die");
    EXPECT_GT(a->normalizedTime(), 1.5f);
    EXPECT_EQ(m_receiver->die, 1);
}

// --- events --------------------------------------------------------------------------------------

TEST_F(AnimatorTest, EventCallsTheMethodByNameOncePerPass)
{
    Animator* a = makeCharacter();
    a->SetTrigger("Atk");
    frames(1);
    // The event lies at 0.4 s. The attack is checked at about 0.35 s, before it; at 0.45 s, just
    // after it; and at 0.9 s, where the clip has moved on and must not have called it again.
    seconds(0.35);
    EXPECT_EQ(m_receiver->atk, 0);
    seconds(0.1);
    EXPECT_EQ(m_receiver->atk, 1);
    seconds(0.45);
    EXPECT_EQ(m_receiver->atk, 1);
    // A second attack is a second pass.
    a->SetTrigger("Atk");
    // If the first attack has not quite left its state, the new trigger waits for Idle. One second
    // then covers the rest of the first attack and the event of the second, 0.4 s in.
    seconds(1.0);
    EXPECT_EQ(m_receiver->atk, 2);
}

TEST_F(AnimatorTest, LoopingEventsFireEveryLoopEvenInOneLargeStep)
{
    Animator* a = makeCharacter();
    a->Play("Run");
    // Each event time inside the step counts, not just the place where the step ends. The next
    // second passes 3.5 and adds one more call. The parameter Run is still false, which is the
    // condition for fading to Idle, but 3.5 lies within the 0.5 fade after 3.2, so the outgoing
    // clip still delivers its event.
    a->advance(3.2f); // loops at 0.5, 1.5 and 2.5
    EXPECT_EQ(m_receiver->atk, 3);
    seconds(1.0);
    EXPECT_EQ(m_receiver->atk, 4);
}

TEST_F(AnimatorTest, EventWithoutAReceiverIsLoggedNotFatal)
{
    // Receiver has no method "Swing", so nothing on the character can answer. The clip is replaced
    // before makeCharacter, which names the controller that uses it.
    m_assets["Attack"] = holdClip(2, 1, false, R"({ "time": 0.1, "function": "Swing" })");
    testsupport::LogCapture log;
    Animator* a = makeCharacter();
    a->SetTrigger("Atk");
    seconds(0.5);
    EXPECT_TRUE(log.contains(LogLevel::Error, "\"Swing\""));
    // The message has to name the game object as well as the event, so that a missing method can
    // be traced to one character. The state check shows that the clip plays on after the failed
    // call.
    EXPECT_TRUE(log.contains(LogLevel::Error, "Hero"));
    EXPECT_EQ(a->currentStateName(), "Attack");
}

TEST_F(AnimatorTest, AnUnansweredEventIsReportedOnceNotAtEveryPass)
{
    // A battle model attacks every second before (or without) the component that answers it.
    m_assets["Attack"] = holdClip(2, 1, false, R"({ "time": 0.1, "function": "Swing" })");
    testsupport::LogCapture log;
    Animator* a = makeCharacter();
    for (int attack = 0; attack < 3; ++attack) {
        a->SetTrigger("Atk");
        // An attack leaves its state at 0.9 s, so 1.2 s returns to Idle and lets every trigger
        // start a pass of its own. Three passes reach the event three times, but one error is
        // logged.
        seconds(1.2);
    }
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    // Once answered, it reaches its receiver like any other event.
    std::vector<std::string> heard;
    // Only the report is held back after the first failure, not the delivery: a listener added
    // later still hears the next pass.
    a->addEventListener([&](const std::string& name) { heard.push_back(name); });
    a->SetTrigger("Atk");
    seconds(1.2);
    EXPECT_EQ(heard, std::vector<std::string>{"Swing"});
}

TEST_F(AnimatorTest, ListenerCountsAsAReceiver)
{
    m_assets["Attack"] = holdClip(2, 1, false, R"({ "time": 0.1, "function": "Swing" })");
    testsupport::LogCapture log;
    Animator* a = makeCharacter();
    std::vector<std::string> heard;
    // The listener is added before the first pass, so although no component has a "Swing" method,
    // not even one error is logged.
    a->addEventListener([&](const std::string& name) { heard.push_back(name); });
    a->SetTrigger("Atk");
    seconds(0.5);
    EXPECT_EQ(heard, std::vector<std::string>{"Swing"});
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

// --- errors and templates ------------------------------------------------------------------------

TEST_F(AnimatorTest, WrongParameterNamesAndTypesAreLogged)
{
    Animator* a = makeCharacter();
    testsupport::LogCapture log;
    a->SetBool("Jump", true);
    EXPECT_TRUE(log.contains(LogLevel::Error, "no parameter \"Jump\""));
    a->SetBool("Atk", true);
    EXPECT_TRUE(log.contains(LogLevel::Error, "\"Atk\" is a trigger parameter, not a bool"));
    // The rejected SetBool must not have set the trigger of the same name, or this step would move
    // Idle to Attack.
    a->advance(0.1f);
    EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, MissingControllerIsLoggedAndTheAnimatorStaysIdle)
{
    // The capture starts before makeCharacter because the error is logged while the controller
    // name is being set, not at the first frame.
    testsupport::LogCapture log;
    Animator* a = makeCharacter("Nope");
    EXPECT_TRUE(log.contains(LogLevel::Error, "\"Nope\""));
    // Without a controller there are no parameters or states. Setting a trigger and running frames
    // must still be harmless, and the state name stays empty.
    a->SetTrigger("Atk");
    frames(2);
    EXPECT_EQ(a->currentStateName(), "");
}

TEST_F(AnimatorTest, TemplateBuildsAnAnimatorWithItsScheduleAndParts)
{
    auto templ = Template::parse(R"({ "name": "Hero",
        "components": [ { "type": "AnimTestReceiver" },
                        { "type": "Animator", "controller": "Ctrl" },
                        { "type": "AnimatorSchedule", "period": 4,
                          "steps": [ { "at": 0.5, "bool": "Run", "value": true },
                                     { "at": 1.5, "bool": "Run", "value": false },
                                     { "at": 2.5, "trigger": "Atk" } ] } ],
        "children": [ { "name": "Body" } ] })",
                                 "hero.json");
    ASSERT_TRUE(templ) << templ.error();
    GameObject* hero = Instantiate(templ.value());
    ASSERT_NE(hero, nullptr);
    // The template builds its own objects, so m_body and m_receiver stay null here and the parts
    // are looked up from the hero.
    auto* a = hero->GetComponent<Animator>();
    Transform* body = hero->transform()->find("Body");
    seconds(1.0);
    EXPECT_EQ(a->currentStateName(), "Run");
    EXPECT_FLOAT_EQ(body->localPosition().x, 1.0f);
    // At 3.0 s: Run was cleared at 1.5, the fade to Idle ended at about 2.0, and the trigger at
    // 2.5 started an attack that lasts until about 3.4.
    seconds(2.0);
    EXPECT_EQ(a->currentStateName(), "Attack");
    seconds(2.0); // the schedule repeats: running again from 4.5
    EXPECT_EQ(a->currentStateName(), "Run");
}

// --- ambient motion ------------------------------------------------------------------------------

// Ambient motion: additive clips played alone, layered over parts that stand anywhere or that other
// code places every frame.
class AmbientAnimatorTest : public AnimatorTest {
protected:
    // The base constructor has already set the reader, which will find "Bob" in the map. The clip
    // gives no length, so its last key at 2 s sets it. Offsets for position and rotation start
    // from 0, but scale starts from 1 because it multiplies the rest scale.
    AmbientAnimatorTest()
    {
        // Over 2 s: 1 unit up and back, 10 degrees about z and back, half again as big and back.
        m_assets["Bob"] = R"({ "loop": true, "additive": true, "curves": [
            { "path": "Body", "property": "position", "keys": [ [0, 0, 0, 0], [1, 0, 1, 0], [2, 0, 0, 0] ] },
            { "path": "Body", "property": "rotation", "keys": [ [0, 0, 0, 0], [1, 0, 0, 10], [2, 0, 0, 0] ] },
            { "path": "Body", "property": "scale", "keys": [ [0, 1, 1, 1], [1, 1.5, 1.5, 1.5], [2, 1, 1, 1] ] } ] })";
    }

    // A root whose part "Body" rests at `at`, turned 90 degrees about y and scaled by 2.
    Animator* makeBobber(glm::vec3 at, float cycleOffset = 0.0f)
    {
        // The rest pose and the cycle offset are in place before the clip is named, so the clip
        // starts from the authored pose. The turn and the scale of 2 differ from the defaults, so
        // a clip that replaced the pose instead of adding to it would show.
        GameObject* root = GameObject::Create("Lantern");
        GameObject* body = GameObject::Create("Body");
        body->transform()->setParent(root->transform(), false);
        body->transform()->setLocalPosition(at);
        body->transform()->setLocalEulerAngles({0, 90, 0});
        body->transform()->setLocalScale(glm::vec3(2));
        m_body = body->transform();
        auto* animator = root->AddComponent<Animator>();
        animator->cycleOffset = cycleOffset;
        animator->setClipName("Bob");
        return animator;
    }
    // The body's turn about its own z axis, in degrees, as seen after its 90 degree rest turn about y.
    float bodyRoll() const
    {
        // Taking the rest turn off from the left leaves the turn the clip applied after it. For a
        // turn of 10 degrees about z, z is sin 5 and w is cos 5, so atan2 gives 5 degrees, and
        // doubling gives 10.
        glm::quat own = glm::inverse(Transform::eulerToQuat({0, 90, 0})) * m_body->localRotation();
        return glm::degrees(2.0f * std::atan2(own.z, own.w));
    }
};

TEST_F(AmbientAnimatorTest, AdditiveClipMovesThePartFromWhereItStands)
{
    struct Case {
        double at;
        float up, roll, scale;
    };
    Animator* a = makeBobber({3, 4, 5});
    EXPECT_EQ(a->currentStateName(), "Bob");
    double played = 0.0;
    // The scale shows how the layers combine: at 0.5 s the clip is halfway to 1.5, and 2 * 1.25 =
    // 2.5; at 1 s it is 2 * 1.5 = 3. At 2 s the loop is back at rest, and 2.5 s must match 0.5 s
    // with nothing carried over.
    for (Case c : {Case{0.5, 0.5f, 5.0f, 2.5f}, Case{1.0, 1.0f, 10.0f, 3.0f}, Case{2.0, 0.0f, 0.0f, 2.0f},
                   Case{2.5, 0.5f, 5.0f, 2.5f}}) {
        a->advance(float(c.at - played));
        played = c.at;
        EXPECT_NEAR(m_body->localPosition().y, 4.0f + c.up, 1e-4f) << "at " << c.at;
        EXPECT_NEAR(m_body->localPosition().x, 3.0f, 1e-4f) << "at " << c.at;
        EXPECT_NEAR(bodyRoll(), c.roll, 1e-2f) << "at " << c.at;
        EXPECT_NEAR(m_body->localScale().x, c.scale, 1e-4f) << "at " << c.at;
    }
}

TEST_F(AmbientAnimatorTest, CycleOffsetStartsPartOfTheWayThroughTheClip)
{
    makeBobber({0, 0, 0}, 0.25f);
    frames(1);
    // The offset is a fraction of the clip: 0.25 of 2 s is 0.5 s, where Body is 0.5 up. One frame
    // of 1/24 s adds 1/24, as the curve rises by one unit a second.
    EXPECT_NEAR(m_body->localPosition().y, 0.5f + 1.0f / 24.0f, 1e-4f);
}

TEST_F(AmbientAnimatorTest, LayersOverAPartThatOtherCodePlacesEveryFrame)
{
    Animator* a = makeBobber({0, 0, 0});
    // Placed anew before every pose, as the scenery effector does: the offset rides on the new place.
    for (int step = 1; step <= 4; ++step) {
        // The animator must tell a place set by other code from its own last output. After step 1
        // Body is at y 10.25; were that taken as the new rest, offsets would pile up from step to
        // step.
        m_body->setLocalPosition({float(step), 10, 0});
        a->advance(0.25f);
        EXPECT_NEAR(m_body->localPosition().x, float(step), 1e-5f) << "step " << step;
        EXPECT_NEAR(m_body->localPosition().y, 10.0f + 0.25f * float(step), 1e-5f) << "step " << step;
    }
    // Left alone, it keeps its last place as rest: after a whole loop it stands there again, unmoved.
    a->advance(1.0f);
    EXPECT_NEAR(m_body->localPosition().y, 10.0f, 1e-5f);
    EXPECT_NEAR(m_body->localPosition().x, 4.0f, 1e-5f);
    EXPECT_NEAR(m_body->localScale().x, 2.0f, 1e-5f);
}

TEST_F(AmbientAnimatorTest, BindingLeavesALayeredPartWhereItWasAuthored)
{
    // Other components record the scenery's places as the scene starts; a clip that starts off its
    // rest pose must not have moved them by then.
    makeBobber({1, 2, 3}, 0.5f);
    // The comparison is exact, because nothing may have been written yet. An offset of half the
    // clip is 1 s, the top of the curve, so a pose applied while binding would already show y at
    // 3.
    EXPECT_EQ(m_body->localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(m_body->localScale(), glm::vec3(2));
    frames(1);
    // The first frame applies the pose: 2 + 1 - 1/24 is about 2.96, already just past the top.
    EXPECT_GT(m_body->localPosition().y, 2.9f);
}

TEST_F(AmbientAnimatorTest, TemplateFieldPlaysAClipWithoutAController)
{
    auto templ = Template::parse(R"({ "name": "Mill",
        "components": [ { "type": "Animator", "clip": "Bob", "cycleOffset": 0.5, "speed": 2 } ],
        "children": [ { "name": "Body", "transform": { "position": [0, 1, 0] } } ] })",
                                 "mill.json");
    ASSERT_TRUE(templ) << templ.error();
    GameObject* mill = Instantiate(templ.value());
    ASSERT_NE(mill, nullptr);
    Transform* body = mill->transform()->find("Body");
    // Half way in at the start, then at twice the speed: a quarter second later it is 1.5 s in.
    seconds(0.25);
    EXPECT_NEAR(body->localPosition().y, 1.5f, 1e-3f);
}

} // namespace
