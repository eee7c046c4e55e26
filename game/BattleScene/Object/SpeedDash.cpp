/*
 * Keeps two points per frame, the followed object's position and one lagging behind it, and passes
 * both to the trail materials.
 */
#include "game/BattleScene/Object/SpeedDash.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "game/BattleScene/Object/TrailParameters.h"

void SpeedDash::start()
{
    if (engine::Transform* followed = MotionTarget.get())
        prePos = curPos = followed->position();
}

void SpeedDash::update()
{
    engine::Transform* followed = MotionTarget.get();
    if (renderers.empty() || !followed)
        return;
    const glm::vec3 at = followed->position();
    const float step = glm::distance(at, curPos);
    // Here curPos still holds the previous position, so step is one frame's movement. With the
    // default limits a step of 4 resets both points, and the trail has no length in that frame.
    if (step < SafeDistanceMin || step > SafeDistanceMax)
        prePos = curPos = at;
    curPos = at;
    // With followSpeed 5 and a frame of 0.02 s the trailing point closes 10% of the gap.
    prePos = glm::mix(prePos, curPos, std::clamp(followSpeed * engine::Time::deltaTime(), 0.0f, 1.0f));
    SetTrailPoints(renderers, prePos, curPos);
}

void SpeedDash::describe(engine::TypeBuilder<SpeedDash>& type)
{
    type.field("MotionTarget", &SpeedDash::MotionTarget)
        .field("followSpeed", &SpeedDash::followSpeed)
        .field("SafeDistanceMin", &SpeedDash::SafeDistanceMin)
        .field("SafeDistanceMax", &SpeedDash::SafeDistanceMax)
        .field("renderers", &SpeedDash::renderers);
}
