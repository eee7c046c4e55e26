#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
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
    MoveObject* Walker(int waypoints)
    {
        auto* walker = engine::GameObject::Create("Walker");
        walker->SetActive(false);
        auto* agent = walker->AddComponent<NavAgent>();
        agent->speed = 10.0f;
        auto* move = walker->AddComponent<MoveObject>();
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
        int last = -1;
        while (int(visited.size()) < count) {
            if (move->currentTargetIndex != last) {
                last = move->currentTargetIndex;
                visited.push_back(move->targetList[std::size_t(last)]->name());
            }
            static_cast<MoveObjectTest&>(fixture).frames(1);
        }
        return visited;
    }
};

TEST_F(MoveObjectTest, WalksBackAndForthStartingTowardTheSecondWaypoint)
{
    MoveObject* move = Walker(3);
    EXPECT_EQ(Visits(move, 6, *this),
              (std::vector<std::string>{"Waypoint B", "Waypoint C", "Waypoint B", "Waypoint A", "Waypoint B", "Waypoint C"}));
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

} // namespace
