/*
 * Checks the process-wide event bus with small listener objects that append a line of text to one
 * shared vector, so order, number and payload of the calls compare as a plain list of strings. The
 * fixture empties the bus before each case and captures the log, because a refused call shows
 * itself only as an Error line and a quiet log is part of several expectations. Kinds passed at
 * run time have their payload type checked when the call is made. Kinds given as template
 * arguments are checked by the compiler, which the static_asserts near the end pin down.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "game/Framework/EventCenter/EventCenter.h"
#include "support/LogCapture.h"

using engine::Delegate;
using engine::LogLevel;

namespace {

// Stands in for a panel: listeners are its member functions.
struct Listener {
    // Borrowed, not owned. The handlers dereference it without a check, so it must be set before a
    // listener is registered.
    std::vector<std::string>* calls = nullptr;
    std::string name;

    void OnWin() { calls->push_back(name + ".win"); }
    void OnOther() { calls->push_back(name + ".other"); }
    // std::to_string writes a float with six decimals, so 0.25f on listener "a" is recorded as
    // "a.progress0.250000".
    void OnProgress(float value) { calls->push_back(name + ".progress" + std::to_string(value)); }
    void OnJoystick(const glm::vec2& dir)
    {
        calls->push_back(name + ".joystick" + std::to_string(dir.x) + "," + std::to_string(dir.y));
    }
};

class EventCenterTest : public ::testing::Test {
protected:
    // The bus lives for the process; start every case from no entries.
    void SetUp() override { bus->Clear(); }

    // Empties the record before raising, so the result holds the calls of this one raise and
    // nothing from earlier steps.
    std::vector<std::string> raiseWin()
    {
        calls.clear();
        bus->EventTrigger(E_EventType::E_Win);
        return calls;
    }

    EventCenter* bus = EventCenter::Instance();
    std::vector<std::string> calls;
    // The bus outlives the fixture, and registrations a case leaves behind still refer to these
    // members. SetUp therefore has to clear before anything is raised in the next case.
    Listener a{&calls, "a"};
    Listener b{&calls, "b"};
    testsupport::LogCapture log;
};

using Calls = std::vector<std::string>;

TEST_F(EventCenterTest, RaisingWithoutAnEntryDoesNothing)
{
    // Without an entry there is neither a listener nor a recorded payload type to compare with, so
    // a raise with a float and one without a payload both pass unlogged.
    bus->EventTrigger(E_EventType::E_SceneLoadChange, 0.5f);
    bus->EventTrigger(E_EventType::E_Win);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(EventCenterTest, ListenersRunInOrderOfAdditionWithThePayload)
{
    bus->AddEventListener(E_EventType::E_Joystick, &a, &Listener::OnJoystick);
    // The second way to register: a ready-made Delegate with its payload type spelled out. Both
    // ways must land in the same list, behind one another.
    bus->AddEventListener<glm::vec2>(E_EventType::E_Joystick, Delegate<glm::vec2>(&b, &Listener::OnJoystick));
    bus->EventTrigger(E_EventType::E_Joystick, glm::vec2(1.0f, 0.0f));
    EXPECT_EQ(calls, (Calls{"a.joystick1.000000,0.000000", "b.joystick1.000000,0.000000"}));
}

TEST_F(EventCenterTest, ListenerAddedTwiceRunsTwiceAndOneRemovalLeavesOne)
{
    bus->AddEventListener(E_EventType::E_Win, &a, &Listener::OnWin);
    bus->AddEventListener(E_EventType::E_Win, &b, &Listener::OnWin);
    bus->AddEventListener(E_EventType::E_Win, &a, &Listener::OnWin);
    EXPECT_EQ(raiseWin(), (Calls{"a.win", "b.win", "a.win"}));

    // A freshly made delegate for the same object and function removes the latest registration.
    bus->RemoveEventListener(E_EventType::E_Win, Delegate<>(&a, &Listener::OnWin));
    // The expected order shows which registration went: removing the first "a" instead of the last
    // would have left b.win before a.win.
    EXPECT_EQ(raiseWin(), (Calls{"a.win", "b.win"}));
}

TEST_F(EventCenterTest, RemovingTheOnlyListenerKeepsTheEntryAndItsPayloadType)
{
    bus->AddEventListener(E_EventType::E_Win, &a, &Listener::OnWin);
    bus->RemoveEventListener(E_EventType::E_Win, &a, &Listener::OnWin);
    // An entry with no listeners left can still be raised, and that is not an error.
    EXPECT_TRUE(raiseWin().empty());
    EXPECT_TRUE(log.lines().empty());

    // The emptied entry still fixes the payload type: another one is refused.
    bus->AddEventListener(E_EventType::E_Win, &a, &Listener::OnProgress);
    EXPECT_TRUE(log.contains(LogLevel::Error, "E_Win carries payload none but was used with float"));
}

TEST_F(EventCenterTest, RemovingAnAbsentListenerChangesNothing)
{
    bus->RemoveEventListener(E_EventType::E_Win, &a, &Listener::OnWin);
    bus->AddEventListener(E_EventType::E_Win, &a, &Listener::OnWin);
    // Object and function must both match. Here the function is registered but for another object;
    // the next line has the right object with another function.
    bus->RemoveEventListener(E_EventType::E_Win, &b, &Listener::OnWin);
    bus->RemoveEventListener(E_EventType::E_Win, &a, &Listener::OnOther);
    EXPECT_EQ(raiseWin(), (Calls{"a.win"}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(EventCenterTest, ListenerRemovingItselfDuringARaise)
{
    struct SelfRemover {
        std::vector<std::string>* calls;
        void OnWin()
        {
            calls->push_back("self");
            // Runs while the bus is still going through the listeners of this same kind, so the
            // list changes in the middle of the raise.
            EventCenter::Instance()->RemoveEventListener(E_EventType::E_Win, this, &SelfRemover::OnWin);
        }
    } self{&calls};
    bus->AddEventListener(E_EventType::E_Win, &self, &SelfRemover::OnWin);
    bus->AddEventListener(E_EventType::E_Win, &b, &Listener::OnWin);

    // The listener after the removed one must be neither skipped nor run twice, although the list
    // lost its first element. The removal then shows in the second raise.
    EXPECT_EQ(raiseWin(), (Calls{"self", "b.win"}));
    EXPECT_EQ(raiseWin(), (Calls{"b.win"}));
}

TEST_F(EventCenterTest, ClearedKindDoesNothingUntilAListenerIsAddedAgain)
{
    bus->AddEventListener(E_EventType::E_Win, &a, &Listener::OnWin);
    bus->Clear(E_EventType::E_Win);
    EXPECT_TRUE(raiseWin().empty());

    bus->AddEventListener(E_EventType::E_Win, &b, &Listener::OnWin);
    EXPECT_EQ(raiseWin(), (Calls{"b.win"}));
}

TEST_F(EventCenterTest, ClearedKindMayStartAgainWithAnotherPayloadType)
{
    bus->AddEventListener(E_EventType::E_SceneUnlock, &a, &Listener::OnWin);
    bus->Clear(E_EventType::E_SceneUnlock);
    // Accepted with a float because Clear drops the recorded payload type along with the
    // listeners, unlike removing the last listener, which keeps the type.
    bus->AddEventListener(E_EventType::E_SceneUnlock, &a, &Listener::OnProgress);
    bus->EventTrigger(E_EventType::E_SceneUnlock, 2.0f);
    EXPECT_EQ(calls, (Calls{"a.progress2.000000"}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(EventCenterTest, ClearingAllForgetsEveryKind)
{
    bus->AddEventListener(E_EventType::E_Win, &a, &Listener::OnWin);
    bus->AddEventListener(E_EventType::E_SceneLoadChange, &a, &Listener::OnProgress);
    bus->Clear();
    bus->EventTrigger(E_EventType::E_SceneLoadChange, 1.0f);
    EXPECT_TRUE(raiseWin().empty());
    // Adding a payload-free listener to what was a float kind is the probe: had Clear() left the
    // old entry behind, this would log a mismatch.
    bus->AddEventListener(E_EventType::E_SceneLoadChange, &a, &Listener::OnWin);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(EventCenterTest, ClearingTheKindBeingRaisedLetsTheRaiseFinish)
{
    // Wipes the entry that is being raised, from inside its first listener. The listener added
    // after it must still run in that raise, and the next raise finds nothing.
    bus->AddEventListener(E_EventType::E_Win, Delegate<>([this] {
                              calls.push_back("clear");
                              bus->Clear(E_EventType::E_Win);
                          }));
    bus->AddEventListener(E_EventType::E_Win, &b, &Listener::OnWin);
    EXPECT_EQ(raiseWin(), (Calls{"clear", "b.win"}));
    EXPECT_TRUE(raiseWin().empty());
}

TEST_F(EventCenterTest, MismatchedPayloadIsLoggedAndIgnored)
{
    bus->AddEventListener(E_EventType::E_Win, &a, &Listener::OnWin);
    bus->AddEventListener(E_EventType::E_SceneLoadChange, &a, &Listener::OnProgress);
    struct Case {
        const char* what;
        std::function<void()> act;
        std::string message;
    };
    // The cases share the two registrations above and none may alter them. Each message names the
    // refused operation, the type the kind holds and the type that was used.
    const Case cases[] = {
        {"add with a payload to a payload-free kind",
         [&] { bus->AddEventListener(E_EventType::E_Win, &b, &Listener::OnProgress); },
         "AddEventListener: E_Win carries payload none but was used with float"},
        {"add without a payload to a float kind",
         [&] { bus->AddEventListener(E_EventType::E_SceneLoadChange, &b, &Listener::OnWin); },
         "AddEventListener: E_SceneLoadChange carries payload float but was used with none"},
        {"remove with another payload type",
         [&] { bus->RemoveEventListener(E_EventType::E_SceneLoadChange, &a, &Listener::OnJoystick); },
         "RemoveEventListener: E_SceneLoadChange carries payload float but was used with glm::vec2"},
        {"raise with a payload", [&] { bus->EventTrigger(E_EventType::E_Win, 1.0f); },
         "EventTrigger: E_Win carries payload none but was used with float"},
        {"raise without a payload", [&] { bus->EventTrigger(E_EventType::E_SceneLoadChange); },
         "EventTrigger: E_SceneLoadChange carries payload float but was used with none"},
        {"kind outside the enumeration", [&] { bus->EventTrigger(static_cast<E_EventType>(42)); },
         "unknown event kind 42"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case, so a message logged by an earlier case cannot satisfy
        // this one.
        testsupport::LogCapture caseLog;
        calls.clear();
        c.act();
        EXPECT_TRUE(caseLog.contains(LogLevel::Error, c.message)) << c.what;
        EXPECT_TRUE(calls.empty()) << c.what;
    }

    // The registered listeners are untouched.
    EXPECT_EQ(raiseWin(), (Calls{"a.win"}));
    calls.clear();
    bus->EventTrigger(E_EventType::E_SceneLoadChange, 0.25f);
    EXPECT_EQ(calls, (Calls{"a.progress0.250000"}));
}

// Forms naming the kind at compile time accept only the kind's payload.
template <E_EventType Kind, typename... Info>
concept CanRaise = requires(EventCenter& bus, Info... info)
{
    // An ill-formed call inside a requires expression makes the concept false instead of stopping
    // the build. This works only while the payload restriction is part of the bus's declarations;
    // an error raised in a function body would not be seen here.
    bus.EventTrigger<Kind>(info...);
};
template <E_EventType Kind, typename Fn>
concept CanListen = requires(EventCenter& bus, Listener* obj, Fn fn)
{
    bus.AddEventListener<Kind>(obj, fn);
};

// Evaluated by the compiler, so loosening or tightening the accepted payloads breaks the build of
// this file rather than a test run.
static_assert(CanRaise<E_EventType::E_Win>);
static_assert(!CanRaise<E_EventType::E_Win, float>);
static_assert(CanRaise<E_EventType::E_SceneLoadChange, float>);
static_assert(!CanRaise<E_EventType::E_SceneLoadChange>);
static_assert(!CanRaise<E_EventType::E_Joystick, float>);
static_assert(CanListen<E_EventType::E_Joystick, decltype(&Listener::OnJoystick)>);
// A handler without parameters is refused too: it must take the kind's payload, not ignore it.
static_assert(!CanListen<E_EventType::E_Joystick, decltype(&Listener::OnWin)>);
static_assert(!CanListen<E_EventType::E_Win, decltype(&Listener::OnProgress)>);

TEST_F(EventCenterTest, KindFixedAtCompileTimeUsesItsPayload)
{
    bus->AddEventListener<E_EventType::E_Joystick>(&a, &Listener::OnJoystick);
    bus->AddEventListener<E_EventType::E_CultivateCamerDepth>(&a, &Listener::OnProgress);
    bus->EventTrigger<E_EventType::E_Joystick>(glm::vec2(0.0f, -1.0f));
    bus->EventTrigger<E_EventType::E_CultivateCamerDepth>(0.5f);
    // The run-time form reaches the same entry.
    bus->EventTrigger(E_EventType::E_CultivateCamerDepth, 1.0f);
    // The last two entries come from one registration, reached once through the template form and
    // once through the run-time form.
    EXPECT_EQ(calls, (Calls{"a.joystick0.000000,-1.000000", "a.progress0.500000", "a.progress1.000000"}));

    bus->RemoveEventListener<E_EventType::E_Joystick>(&a, &Listener::OnJoystick);
    calls.clear();
    bus->EventTrigger<E_EventType::E_Joystick>(glm::vec2(1.0f, 0.0f));
    EXPECT_TRUE(calls.empty());
}

} // namespace
