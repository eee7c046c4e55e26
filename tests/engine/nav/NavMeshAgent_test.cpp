/*
 * Walks a NavMeshAgent through simulated frames and checks its distance, speed, heading and
 * position on the way. A test creates an agent on an object, changes its public settings, calls
 * SetDestination and then runs frames, since the agent moves only as they pass. The frame limits
 * and expected counts are worked out for 24 frames a second. The last test sets the same settings
 * from a template instead.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "support/LogCapture.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class NavMeshAgentTest : public testsupport::WorldFixture {
protected:
    // The object's name matters: the test of a refused destination looks for "walker" in the log.
    // The position is set before the component is added, so the agent starts out there.
    NavMeshAgent* agent(glm::vec3 pos = {0, 0, 0})
    {
        GameObject* o = GameObject::Create("walker");
        o->transform()->setPosition(pos);
        return o->AddComponent<NavMeshAgent>();
    }
    // Heading in degrees about the vertical axis: 0 facing +z, 90 facing +x, -90 facing -x. The x
    // before z in atan2 is what puts zero at +z.
    static float yawDegrees(const Transform* t)
    {
        glm::vec3 f = t->forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

// Walking 10 units and stopping short by the stopping distance: the remaining distance is known at
// once, never grows, ends within the stopping distance, and the agent then stays put.
class ArrivalTest : public NavMeshAgentTest, public ::testing::WithParamInterface<float> {};

TEST_P(ArrivalTest, ArrivesWithinStoppingDistance)
{
    NavMeshAgent* a = agent();
    a->stoppingDistance = GetParam();
    a->SetDestination({10, 0, 0});
    EXPECT_TRUE(a->hasPath());
    EXPECT_FLOAT_EQ(a->remainingDistance(), 10.0f);

    float last = a->remainingDistance();
    float fastest = 0.0f;
    int frame = 0;
    // Ends as soon as the agent is near enough, or after 240 frames, ten seconds, if it never gets
    // there.
    for (; frame < 24 * 10 && a->remainingDistance() > a->stoppingDistance; ++frame) {
        frames(1);
        EXPECT_LE(a->remainingDistance(), last + 1e-6f) << "frame " << frame;
        last = a->remainingDistance();
        fastest = std::max(fastest, glm::length(a->velocity()));
    }
    EXPECT_LE(a->remainingDistance(), a->stoppingDistance);
    EXPECT_TRUE(a->arrived());
    EXPECT_LE(fastest, a->speed + 1e-4f);
    // 10 units at 3.5 per second takes a little under 3 s, plus speeding up and braking.
    EXPECT_GT(frame, int(24 * (10.0f - GetParam()) / a->speed));
    // The lower bound above is the walk at full speed throughout: 68 frames for a stopping
    // distance of 0, 54 for 2. Speeding up and braking must fit in before 120 frames.
    EXPECT_LT(frame, 24 * 5);

    glm::vec3 stop = a->transform()->position();
    EXPECT_NEAR(glm::distance(stop, glm::vec3(10, 0, 0)), a->stoppingDistance, 0.05f);
    seconds(1.0);
    // Compared exactly: once arrived, the agent may not creep or jitter, even by a rounding error.
    EXPECT_EQ(a->transform()->position(), stop);
    EXPECT_EQ(a->velocity(), glm::vec3(0.0f));
    // Arriving does not drop the path; ResetPath does.
    EXPECT_TRUE(a->hasPath());
}

// With 0 the remaining distance has to come down to exactly 0, because the loop's test has no
// tolerance.
INSTANTIATE_TEST_SUITE_P(StoppingDistances, ArrivalTest, ::testing::Values(0.0f, 0.5f, 2.0f));

TEST_F(NavMeshAgentTest, SpeedsUpWithinItsAcceleration)
{
    NavMeshAgent* a = agent();
    a->acceleration = 2.0f;
    a->SetDestination({0, 0, 50});
    frames(1);
    // From rest, one frame adds acceleration times the frame's length, which is 2 / 24, about
    // 0.083 units a second.
    EXPECT_NEAR(glm::length(a->velocity()), 2.0f * Time::deltaTime(), 1e-4f);
    // At 2 per second squared the top speed of 3.5 is reached after 1.75 seconds, and the target
    // 50 units off is still too far for braking to begin.
    seconds(3.0);
    EXPECT_NEAR(glm::length(a->velocity()), a->speed, 1e-4f);
}

TEST_F(NavMeshAgentTest, TurnsTowardItsPathNoFasterThanItsAngularSpeed)
{
    NavMeshAgent* a = agent();
    a->angularSpeed = 90.0f;
    // Facing +z; the destination lies along -x, a quarter turn to the left.
    a->SetDestination({-20, 0, 0});
    float previous = yawDegrees(a->transform());
    int turning = 0;
    // The sum is zero when the agent faces -x. The yaw goes from 0 to -90 and never crosses 180,
    // so the plain differences below need no wrapping.
    while (std::abs(yawDegrees(a->transform()) + 90.0f) > 0.01f && turning < 48) {
        frames(1);
        float now = yawDegrees(a->transform());
        // At 24 frames a second this allows 3.75 degrees a frame.
        EXPECT_LE(std::abs(now - previous), 90.0f * Time::deltaTime() + 1e-3f);
        previous = now;
        ++turning;
    }
    // A quarter turn at 90 degrees per second: about one second, 24 frames.
    EXPECT_NEAR(turning, 24, 1);
    EXPECT_NEAR(yawDegrees(a->transform()), -90.0f, 0.01f);
}

TEST_F(NavMeshAgentTest, KeepsToItsGroundAndItsArea)
{
    NavMeshAgent* a = agent({0, 2, 0});
    a->limitToArea = true;
    a->areaMin = {-5, -5};
    a->areaMax = {5, 5};
    a->SetDestination({30, 9, -2});
    // The area's pairs are x and z. So x is cut from 30 to 5, z = -2 is inside and stays, and the
    // height 9 gives way to the agent's own 2.
    EXPECT_EQ(a->destination(), glm::vec3(5, 2, -2));
    seconds(5.0);
    EXPECT_NEAR(a->transform()->position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(a->transform()->position().z, -2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(a->transform()->position().y, 2.0f);
}

TEST_F(NavMeshAgentTest, StoppingHaltsTheAgentAndResumingGoesOn)
{
    NavMeshAgent* a = agent();
    a->SetDestination({0, 0, 20});
    seconds(1.0);
    a->setIsStopped(true);
    // A second is allowed for coming to rest before the position is noted.
    seconds(1.0);
    glm::vec3 halted = a->transform()->position();
    EXPECT_EQ(a->velocity(), glm::vec3(0.0f));
    seconds(0.5);
    EXPECT_EQ(a->transform()->position(), halted);
    // No new SetDestination: the path was kept through the stop.
    a->setIsStopped(false);
    seconds(10.0);
    EXPECT_TRUE(a->arrived());

    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
    // Without a path the remaining distance reads 0, the same as on arrival, so hasPath is needed
    // to tell the two apart.
    EXPECT_EQ(a->remainingDistance(), 0.0f);
}

TEST_F(NavMeshAgentTest, RefusesADestinationThatIsNotAPoint)
{
    testsupport::LogCapture log;
    NavMeshAgent* a = agent();
    // A NaN coordinate is refused with false and an error naming the object, and no path is set.
    EXPECT_FALSE(a->SetDestination({NAN, 0, 0}));
    EXPECT_FALSE(a->hasPath());
    EXPECT_TRUE(log.contains(LogLevel::Error, "walker"));
}

// Going back and forth between waypoints, as a walker does when its remaining distance reaches its
// stopping distance: every waypoint is reached, in order.
TEST_F(NavMeshAgentTest, WalksBetweenWaypoints)
{
    NavMeshAgent* a = agent();
    std::vector<glm::vec3> points{{0, 0, 0}, {6, 0, 0}, {6, 0, 6}};
    std::vector<int> visited;
    // The waypoint being walked to, starting with the second because the agent already stands on
    // the first.
    int index = 1;
    int step = 1;
    a->SetDestination(points[1]);
    for (int frame = 0; frame < 24 * 30 && visited.size() < 5; ++frame) {
        frames(1);
        // The new destination's distance is known at once, so one arrival isn't counted again in
        // the next frame.
        if (a->remainingDistance() <= a->stoppingDistance) {
            visited.push_back(index);
            // Turns round at either end: from index 2 the next would be 3, past the last point, so
            // step becomes -1 and the walker heads for 1.
            if (index + step < 0 || index + step >= int(points.size()))
                step = -step;
            index += step;
            a->SetDestination(points[std::size_t(index)]);
        }
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 1, 0, 1}));
}

TEST_F(NavMeshAgentTest, TemplatesSetAgentSettingsByName)
{
    // The fixture does not register the nav types here, so this must come before Instantiate,
    // which looks up "NavMeshAgent" by name.
    registerNavTypes();
    Template t = Template::fromJson(nlohmann::json::parse(R"({
        "name": "Monster", "transform": { "position": [0, 0, 10] },
        "components": [
            { "type": "NavMeshAgent", "speed": 5, "stoppingDistance": 1.5, "limitToArea": true,
              "areaMin": [-6, 0], "areaMax": [6, 200] }
        ] })"),
                                    "monster.json");
    GameObject* o = Instantiate(t);
    ASSERT_NE(o, nullptr);
    auto* agent = o->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->speed, 5.0f);
    EXPECT_FLOAT_EQ(agent->stoppingDistance, 1.5f);
    agent->SetDestination({40, 0, 10});
    // Shows that the area from the template is in force: x is cut from 40 to 6, while z = 10 lies
    // between 0 and 200 and stays.
    EXPECT_EQ(agent->destination(), glm::vec3(6, 0, 10));
}

} // namespace
