// A walker that strolls back and forth along its waypoints with its navigation agent:
// 1, 2, ..., n-1, n-2, ..., 0, 1, ... A walker with fewer than two waypoints stands still.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/CultivateScene/Object/NavAgent.h"

class MoveObject : public engine::Component {
public:
    /// The waypoints, set in the scene.
    std::vector<engine::Ref<engine::GameObject>> targetList;
    /// The object's own agent, cached at creation.
    engine::Ref<NavAgent> agent;
    /// Index of the waypoint now targeted.
    int currentTargetIndex = 0;
    /// +1 walking up the list, -1 walking down.
    int moveDirection = 1;

    /// Chooses the next waypoint and sends the agent there (nothing with fewer than two waypoints).
    void SetNextTarget();

    void awake() override;
    void update() override;

private:
    bool CanWalk() const;
};
