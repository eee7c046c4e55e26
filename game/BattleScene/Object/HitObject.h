// The timer on the fire projectile's impact effect: the impact sound, then the effect is gone after
// `time` seconds.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistryFwd.h"

class HitObject : public engine::Component {
public:
    static void describe(engine::TypeBuilder<HitObject>& type);

    /// Seconds until the effect's object is destroyed (template setting).
    float time = 2.0f;

    void start() override;
};
