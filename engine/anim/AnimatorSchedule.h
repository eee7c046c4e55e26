// Sets parameters of the Animator on its object at given times: scenes use it to run a character
// through its states without game code (showcases, idle scenery).
//
//   { "type": "AnimatorSchedule", "period": 8,
//     "steps": [ { "at": 2, "bool": "Run", "value": true }, { "at": 4, "trigger": "Atk" },
//                { "at": 6, "float": "Speed", "value": 0.5 } ] }
//
// With a period above 0 the steps repeat every `period` seconds; otherwise they run once.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodecFwd.h"
#include "engine/core/TypeRegistryFwd.h"

namespace engine {

struct ScheduleStep {
    float at = 0.0f;
    ParameterType type = ParameterType::Trigger;
    std::string parameter;
    float value = 0.0f;
};

template <> struct FieldCodec<ScheduleStep> {
    static std::string read(const nlohmann::json& j, ScheduleStep& out, BuildContext&);
};

class AnimatorSchedule : public Component {
public:
    static void describe(TypeBuilder<AnimatorSchedule>& type);

    std::vector<ScheduleStep> steps;
    float period = 0.0f;

    void update() override;

private:
    double m_time = 0.0;
};

} // namespace engine
