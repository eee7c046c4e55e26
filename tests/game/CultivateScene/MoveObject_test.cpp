/*
 * Runs a walker along a row of waypoints and checks its route, speed, stops and error messages.
 * The fixture builds the walker inactive, fills in agent, settings and targets, then activates it,
 * so that MoveObject starts with complete data. The tests advance game time by frames or seconds
 * and read currentTargetIndex, isIdling() and the transform. Waypoints lie 10 units apart and the
 * agent covers 10 units a second, so positions follow directly from elapsed time: one leg lasts
 * one second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/CultivateScene/Object/MoveObject.h"
#include "game/CultivateScene/Object/NavAgent.h"
#include "support/LogCapture.h"
#include "support/WorldFixture.h"

namespace {

using testsupport::LogCapture;

class MoveObjectTest : public testsupport::WorldFixture {
protected:
    // A walker at the first waypoint with waypoints 10 units apart along x.
    MoveObject* Walker(int waypoints, float idleChance = 0.0f, float idleTimeMin = 2.0f, float idleTimeMax = 2.0f)
    {
        auto* walker = engine::GameObject::Create("Walker");
        // Activated only at the end; a walker that started here would find targetList empty.
        walker->SetActive(false);
        auto* agent = walker->AddComponent<NavAgent>();
        agent->speed = 10.0f;
        auto* move = walker->AddComponent<MoveObject>();
        move->idleChance = idleChance;
        move->idleTimeMin = idleTimeMin;
        move->idleTimeMax = idleTimeMax;
        for (int i = 0; i < waypoints; ++i) {
            auto* wp = engine::GameObject::Create("Waypoint " + std::string(1, char('A' + i)));
            wp->transform()->setPosition({10.0f * float(i), 0, 0});
            move->targetList.emplace_back(wp);
        }
        walker->SetActive(true);
        return move;
    }
    // The waypoints the walker heads for, one per arrival.
    static std::vector<std::string> Visits(MoveObject* move, int count, WorldFixture& fixture)
    {
        std::vector<std::string> visited;
        // -1 matches no index, so the first target is recorded before any frame runs.
        int last = -1;
        // Ends only when enough targets have come up, so it needs a walker with at least two
        // waypoints; with fewer, the index stays at 0.
        while (int(visited.size()) < count) {
            if (move->currentTargetIndex != last) {
                last = move->currentTargetIndex;
                visited.push_back(move->targetList[std::size_t(last)]->name());
            }
            // frames() is called through the test's own class; the cast holds because the caller
            // passes a TEST_F case, which derives from MoveObjectTest.
            static_cast<MoveObjectTest&>(fixture).frames(1);
        }
        return visited;
    }
};

TEST_F(MoveObjectTest, WalksBackAndForthStartingTowardTheSecondWaypoint)
{
    // Three waypoints give the indexes 1, 2, 1, 0, 1, 2: the walker turns round at either end
    // without naming the end twice.
    MoveObject* move = Walker(3);
    EXPECT_EQ(Visits(move, 6, *this), (std::vector<std::string>{"Waypoint B", "Waypoint C", "Waypoint B", "Waypoint A",
                                                                "Waypoint B", "Waypoint C"}));
}

TEST_F(MoveObjectTest, TheAgentReachesEachWaypointAtItsSpeed)
{
    MoveObject* move = Walker(2);
    seconds(0.5);
    EXPECT_NEAR(move->transform()->position().x, 5.0f, 1e-3f);
    // Faces the way it walks.
    EXPECT_NEAR(move->transform()->eulerAngles().y, 90.0f, 1e-2f);
    seconds(0.5);
    EXPECT_NEAR(move->transform()->position().x, 10.0f, 1e-3f);
    seconds(0.5);
    EXPECT_NEAR(move->transform()->position().x, 5.0f, 0.5f);
}

TEST_F(MoveObjectTest, FewerThanTwoWaypointsStandStill)
{
    struct Case {
        int waypoints;
        const char* message;
    };
    for (Case c : {Case{0, "No target specified!"}, Case{1, "\"Walker\" has one waypoint"}}) {
        SCOPED_TRACE(c.waypoints);
        engine::World::reset();
        LogCapture log;
        MoveObject* move = Walker(c.waypoints);
        move->transform()->setPosition({3, 0, 4});
        frames(48);
        move->SetNextTarget();
        frames(2);
        EXPECT_EQ(move->transform()->position(), glm::vec3(3, 0, 4));
        EXPECT_EQ(move->currentTargetIndex, 0);
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.message));
    }
}

// A body below the walker whose controller switches on the bool "Walk", as the scenes' walkers have.
engine::Animator* AddBody(MoveObject* move)
{
    auto controller = engine::AnimatorController::parse(
        R"({"parameters": [{"name": "Walk", "type": "bool", "default": true}], "defaultState": "Walk",
            "states": [{"name": "Walk"}, {"name": "Idle"}],
            "transitions": [{"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walk", "equals": false}]},
                            {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk", "equals": true}]}]})",
        "walker body");
    EXPECT_TRUE(controller.ok()) << controller.error();
    auto* body = engine::GameObject::Create("Body");
    body->transform()->setParent(move->transform(), false);
    auto* animator = body->AddComponent<engine::Animator>();
    animator->setController(controller.value());
    return animator;
}

// Waypoints 1 s of walking apart, a stop of 2 s at every one: walk to B, stand, walk to C, stand, back
// to B. At one frame a second the stops last as long in game time.
TEST_F(MoveObjectTest, StopsAtWaypointsForTheirTimeThenWalksOn)
{
    struct Moment {
        double at;
        float x;
        bool idling;
    };
    struct Case {
        int fps;
        std::vector<Moment> moments;
    };
    // At 24 frames a second: arrival at 10 after 1 s, stop until 3, half a leg on at 3.5 is 15,
    // arrival at 20 at 4, stop until 6, back at 10 at 7. At one frame a second the stop that
    // begins at 1 ends with the frame at 3, so the walker is no longer idle but still at 10, and
    // the next frame takes it to 20.
    const std::vector<Case> cases = {
        {24,
         {{0.5, 5, false},
          {1.5, 10, true},
          {2.9, 10, true},
          {3.5, 15, false},
          {4.5, 20, true},
          {6.5, 15, false},
          {7.5, 10, true}}},
        {1,
         {{1, 10, true}, {2, 10, true}, {3, 10, false}, {4, 20, true}, {5, 20, true}, {6, 20, false}, {7, 10, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        engine::World::reset();
        engine::Time::setTargetFrameRate(c.fps);
        // A chance of 1 stops at every waypoint, and with the default minimum and maximum both 2
        // the length is not random.
        MoveObject* move = Walker(3, 1.0f);
        engine::Animator* body = AddBody(move);
        double now = 0.0;
        for (const Moment& m : c.moments) {
            SCOPED_TRACE(m.at);
            seconds(m.at - now);
            now = m.at;
            EXPECT_NEAR(move->transform()->position().x, m.x, 0.5f);
            EXPECT_EQ(move->isIdling(), m.idling);
            EXPECT_EQ(body->GetBool("Walk"), !m.idling);
            EXPECT_EQ(body->currentStateName(), m.idling ? "Idle" : "Walk");
        }
    }
}

// Which waypoints a walker stops at, and for how long, comes from the shared generator: a seeded run
// repeats it, and a chance between 0 and 1 both stops and walks past.
TEST_F(MoveObjectTest, StopsRepeatUnderTheSameSeed)
{
    struct Walk {
        std::vector<int> stopFrames;
        int legs = 0;
    };
    auto walk = [this](std::uint32_t seed) {
        engine::World::reset();
        engine::Random::InitState(seed);
        MoveObject* move = Walker(3, 0.5f, 0.5f, 2.5f);
        Walk w;
        for (int frame = 0; frame < 24 * 40; ++frame) {
            // Taken before the frame, so that a stop is counted once, on the frame it begins.
            bool wasIdling = move->isIdling();
            int target = move->currentTargetIndex;
            frames(1);
            if (move->isIdling() && !wasIdling)
                w.stopFrames.push_back(frame);
            w.legs += move->currentTargetIndex != target;
        }
        return w;
    };
    Walk first = walk(7);
    EXPECT_EQ(walk(7).stopFrames, first.stopFrames);
    EXPECT_NE(walk(8).stopFrames, first.stopFrames);
    EXPECT_GT(first.stopFrames.size(), 0u);
    // Stops must fall short of the target changes by at least two, so some changes came without a
    // stop.
    EXPECT_LT(int(first.stopFrames.size()), first.legs - 1);
}

TEST_F(MoveObjectTest, BadStopSettingsAreReportedAndTheWalkerWalksOn)
{
    struct Case {
        float chance, min, max;
    };
    // One bad setting per case: chance above 1, chance below 0, negative minimum, minimum above
    // maximum. The expected message names idleChance for all four.
    for (Case c : {Case{1.5f, 1, 2}, Case{-0.5f, 1, 2}, Case{1, -1, 2}, Case{1, 3, 2}}) {
        SCOPED_TRACE(testing::Message() << c.chance << " " << c.min << " " << c.max);
        engine::World::reset();
        LogCapture log;
        MoveObject* move = Walker(2, c.chance, c.min, c.max);
        seconds(1.5);
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "idleChance"));
        EXPECT_FALSE(move->isIdling());
        // Without stops, 1.5 s is one leg out and half a leg back, x = 5; a walker standing at B
        // would be at 10.
        EXPECT_NEAR(move->transform()->position().x, 5.0f, 0.5f);
    }
}

} // namespace
