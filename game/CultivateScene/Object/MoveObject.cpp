/*
 * Walks by a small state machine: each update either counts down a stop or, once the agent is
 * within its stopping distance, draws a new stop or picks the next waypoint. m_idleLeft alone
 * marks a stop, and the animator's bool is switched where a stop begins and ends. awake sends the
 * agent off before start has found the animator. A failed check in awake does not disable the
 * component, so update and SetNextTarget test CanWalk themselves.
 */
#include "game/CultivateScene/Object/MoveObject.h"

#include "engine/anim/AnimatorController.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace {
constexpr const char* kWalkParameter = "Walk";
}

void MoveObject::awake()
{
    agent = gameObject()->GetComponent<NavAgent>();
    if (idleChance < 0.0f || idleChance > 1.0f || idleTimeMin < 0.0f || idleTimeMax < idleTimeMin) {
        engine::Log::error("MoveObject \"", gameObject()->name(), "\": idleChance ", idleChance,
                           " must lie from 0 to 1 and idleTimeMin ", idleTimeMin, " to idleTimeMax ", idleTimeMax,
                           " be a range of seconds; it walks without stopping");
        // With a chance of zero BeginStop returns before it reads the idle times, so a bad range
        // never reaches the random draw.
        idleChance = 0.0f;
    }
    GROVE_CHECK_OR_RETURN(!targetList.empty(), , "No target specified!");
    GROVE_CHECK_OR_RETURN(targetList.size() >= 2, , "MoveObject \"", gameObject()->name(),
                          "\" has one waypoint and needs at least two to walk; it stands still");
    GROVE_CHECK_OR_RETURN(agent, , "MoveObject \"", gameObject()->name(),
                          "\" has no NavAgent to walk with; it stands still");
    // From index 0 and direction +1 this targets waypoint 1 first.
    SetNextTarget();
}

void MoveObject::start()
{
    // The body is a child, so it is looked for once the whole walker exists.
    engine::Animator* body = gameObject()->GetComponentInChildren<engine::Animator>();
    // Without the parameter m_body stays empty and SetWalking does nothing, while the walk itself
    // goes on.
    if (body && body->controller() && body->controller()->findParameter(kWalkParameter) >= 0)
        m_body = body;
}

bool MoveObject::CanWalk() const
{
    return targetList.size() >= 2 && agent;
}

void MoveObject::update()
{
    if (!CanWalk())
        return;
    if (isIdling()) {
        m_idleLeft -= engine::Time::deltaTime();
        if (isIdling())
            return;
        // Drops the overshoot: 0.3 s left less a 1 s frame is -0.7, which becomes 0.
        m_idleLeft = 0.0f;
        SetWalking(true);
        SetNextTarget();
        return;
    }
    if (agent->remainingDistance() <= agent->stoppingDistance) {
        // During a stop the agent keeps its old destination, which it has already reached, so it
        // stays put.
        BeginStop();
        if (!isIdling())
            SetNextTarget();
    }
}

void MoveObject::BeginStop()
{
    if (idleChance <= 0.0f)
        return;
    // A chance of 0.25 stops on a draw of 0.1 and walks on at 0.6; a chance of 1 stops without
    // drawing.
    if (idleChance < 1.0f && engine::Random::value() >= idleChance)
        return;
    m_idleLeft = engine::Random::Range(idleTimeMin, idleTimeMax);
    // A range of 0 to 0 gives no stop, so the walk motion is left running.
    if (isIdling())
        SetWalking(false);
}

void MoveObject::SetWalking(bool walking)
{
    if (engine::Animator* body = m_body.get())
        body->SetBool(kWalkParameter, walking);
}

void MoveObject::SetNextTarget()
{
    // With one waypoint the turn-around below would index before the list's start.
    if (!CanWalk())
        return;
    int count = int(targetList.size());
    // With three waypoints, 2 steps to 3 and turns back to 1, then 0; the next step, -1, becomes 1
    // going up again.
    currentTargetIndex += moveDirection;
    if (currentTargetIndex >= count) {
        currentTargetIndex = count - 2;
        moveDirection = -1;
    } else if (currentTargetIndex < 0) {
        currentTargetIndex = 1;
        moveDirection = 1;
    }
    engine::GameObject* target = targetList[std::size_t(currentTargetIndex)].get();
    // For a waypoint that is gone the agent keeps its old destination, so the next update sees an
    // arrival again and moves on.
    if (target)
        agent->SetDestination(target->transform()->position());
}

void MoveObject::describe(engine::TypeBuilder<MoveObject>& type)
{
    type.field("targetList", &MoveObject::targetList)
        .field("idleChance", &MoveObject::idleChance)
        .field("idleTimeMin", &MoveObject::idleTimeMin)
        .field("idleTimeMax", &MoveObject::idleTimeMax)
        .method("SetNextTarget", &MoveObject::SetNextTarget);
}
