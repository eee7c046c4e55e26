/*
 * Lets one point chase the object's position and passes both to the trail materials while they are
 * close.
 */
#include "game/BattleScene/Object/FireMotion.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "game/BattleScene/Object/TrailParameters.h"

void FireMotion::start()
{
    // Starting both points together keeps the trail from stretching in from the world origin.
    prePos = curPos = transform()->position();
}

void FireMotion::update()
{
    curPos = transform()->position();
    prePos = glm::mix(prePos, curPos, std::clamp(revelspeed * engine::Time::deltaTime(), 0.0f, 1.0f));
    // Tested after the lagging point has moved, so the gap can still shrink and the updates resume
    // by themselves.
    if (glm::distance(prePos, curPos) >= safeDistance)
        return;
    const glm::vec3 localPre = transform()->inverseTransformPoint(prePos);
    const glm::vec3 localCur = transform()->inverseTransformPoint(curPos);
    SetTrailPoints(renderers, localPre, localCur);
}

void FireMotion::describe(engine::TypeBuilder<FireMotion>& type)
{
    type.field("renderers", &FireMotion::renderers)
        .field("revelspeed", &FireMotion::revelspeed)
        .field("safeDistance", &FireMotion::safeDistance);
}
