/*
 * Checks that a component can have its methods called later by name, once or at a steady rate,
 * until they are cancelled or it is destroyed. The fixture registers the names, sets 10 frames per
 * second so that a frame is 0.1 s, and makes one component; the tests then let frames pass and
 * look at its counters, the log or the world's routine count.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "support/LogCapture.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class Caller : public Component {
public:
    int pings = 0;
    int pongs = 0;
    void Ping() { ++pings; }
    void Pong() { ++pongs; }
};

// Registers no method itself, so its calls are found through base<Caller>().
class CallerChild : public Caller {};

class InvokeTest : public testsupport::WorldFixture {
protected:
    InvokeTest()
    {
        TypeRegistry::add<Caller>("Caller").method("Ping", &Caller::Ping).method("Pong", &Caller::Pong);
        TypeRegistry::add<CallerChild>("CallerChild").base<Caller>();
        Time::setTargetFrameRate(10);
        caller = GameObject::Create("C")->AddComponent<Caller>();
    }
    Caller* caller = nullptr;
};

} // namespace

TEST_F(InvokeTest, DelayedCallRunsOnceAfterItsDelay)
{
    caller->Invoke("Ping", 0.3f);
    EXPECT_TRUE(caller->IsInvoking("Ping"));
    // Two frames make 0.2 s, short of the 0.3 s delay; the third reaches it.
    frames(2);
    EXPECT_EQ(caller->pings, 0);
    frames(1);
    EXPECT_EQ(caller->pings, 1);
    frames(5);
    EXPECT_EQ(caller->pings, 1);
    EXPECT_FALSE(caller->IsInvoking());
}

TEST_F(InvokeTest, RepeatingCallKeepsItsRateUntilCancelled)
{
    caller->InvokeRepeating("Ping", 0.0f, 0.5f);
    caller->InvokeRepeating("Pong", 0.0f, 0.5f);
    frames(1);
    EXPECT_EQ(caller->pings, 1);
    // Adds 20 frames to the one already run, ending at 2.1 s, just late enough for the fifth call.
    seconds(2.0);
    EXPECT_EQ(caller->pings, 5); // at 0.1, 0.6, 1.1, 1.6, 2.1
    caller->CancelInvoke("Ping");
    seconds(1.0);
    EXPECT_EQ(caller->pings, 5);
    EXPECT_GT(caller->pongs, 5) << "cancelling one name leaves the others";
    caller->CancelInvoke();
    EXPECT_FALSE(caller->IsInvoking());
}

TEST_F(InvokeTest, UnknownMethodIsALoggedErrorNotACrash)
{
    testsupport::LogCapture log;
    caller->Invoke("Nope", 0.0f);
    frames(1);
    EXPECT_TRUE(log.contains(LogLevel::Error, "\"Nope\" is not a registered method"));
    EXPECT_FALSE(caller->IsInvoking());
}

TEST_F(InvokeTest, MethodsOfARegisteredBaseAreFoundByName)
{
    auto* child = GameObject::Create("D")->AddComponent<CallerChild>();
    child->Invoke("Pong", 0.0f);
    frames(1);
    EXPECT_EQ(child->pongs, 1);
}

TEST_F(InvokeTest, CallsEndWithTheHost)
{
    caller->InvokeRepeating("Ping", 0.1f, 0.1f);
    // Destroys the component alone, not its object; the repeating routine must leave the world
    // with it.
    Object::Destroy(caller);
    frames(5);
    EXPECT_EQ(world().routineCount(), 0u);
}
