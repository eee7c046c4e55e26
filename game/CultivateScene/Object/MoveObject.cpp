#include "game/CultivateScene/Object/MoveObject.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

void MoveObject::awake()
{
    agent = gameObject()->GetComponent<NavAgent>();
    if (targetList.empty()) {
        engine::Log::error("No target specified!");
        return;
    }
    if (targetList.size() < 2) {
        engine::Log::error("MoveObject \"", gameObject()->name(),
                           "\" has one waypoint and needs at least two to walk; it stands still");
        return;
    }
    if (!agent) {
        engine::Log::error("MoveObject \"", gameObject()->name(), "\" has no NavAgent to walk with; it stands still");
        return;
    }
    SetNextTarget();
}

bool MoveObject::CanWalk() const
{
    return targetList.size() >= 2 && agent;
}

void MoveObject::update()
{
    if (!CanWalk())
        return;
    if (agent->remainingDistance() <= agent->stoppingDistance)
        SetNextTarget();
}

void MoveObject::SetNextTarget()
{
    // With one waypoint the turn-around below would index before the list's start.
    if (!CanWalk())
        return;
    int count = int(targetList.size());
    currentTargetIndex += moveDirection;
    if (currentTargetIndex >= count) {
        currentTargetIndex = count - 2;
        moveDirection = -1;
    } else if (currentTargetIndex < 0) {
        currentTargetIndex = 1;
        moveDirection = 1;
    }
    engine::GameObject* target = targetList[std::size_t(currentTargetIndex)].get();
    if (target)
        agent->SetDestination(target->transform()->position());
}
