// A walker that strolls back and forth along its waypoints with its navigation agent:
// 1, 2, ..., n-1, n-2, ..., 0, 1, ... A walker with fewer than two waypoints stands still.
// On reaching a waypoint it may stop for a while (chance and length drawn from the shared
// generator, so a seeded run repeats them) and tells the animator below it, whose bool "Walk"
// switches its body between the walk and an idle motion. Stops count game time, so at one frame a
// second during a focus session they pass with the sun.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistryFwd.h"
#include "game/CultivateScene/Object/NavAgent.h"

class MoveObject : public engine::Component {
public:
    static void describe(engine::TypeBuilder<MoveObject>& type);

    /// The waypoints, set in the scene.
    std::vector<engine::Ref<engine::GameObject>> targetList;
    /// The object's own agent, cached at creation.
    engine::Ref<NavAgent> agent;
    /// Index of the waypoint now targeted.
    int currentTargetIndex = 0;
    /// +1 walking up the list, -1 walking down.
    int moveDirection = 1;
    /// Chance, 0 to 1, of a stop on reaching a waypoint; 0 never stops.
    float idleChance = 0.0f;
    /// A stop lasts from idleTimeMin to idleTimeMax seconds of game time.
    float idleTimeMin = 2.0f;
    float idleTimeMax = 4.0f;

    /// Chooses the next waypoint and sends the agent there (nothing with fewer than two waypoints).
    void SetNextTarget();
    /// True while the walker stands at a waypoint before walking on.
    bool isIdling() const { return m_idleLeft > 0.0f; }

    void awake() override;
    void start() override;
    void update() override;

private:
    bool CanWalk() const;
    /// Draws whether to stop at the waypoint just reached, and for how long.
    void BeginStop();
    void SetWalking(bool walking);

    // The body's animator, when its controller has the bool "Walk".
    engine::Ref<engine::Animator> m_body;
    float m_idleLeft = 0.0f;
};
