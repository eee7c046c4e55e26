// Sets the target frame rate when its scene loads (for demo and measurement scenes).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistryFwd.h"

namespace engine {

class TargetFrameRate : public Component {
public:
    static void describe(TypeBuilder<TargetFrameRate>& type);

    int framesPerSecond = 24;
    void awake() override { Time::setTargetFrameRate(framesPerSecond); }
};

} // namespace engine
