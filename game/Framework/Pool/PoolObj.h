// Placed on a pooled template: how many objects its pool may create.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistryFwd.h"

class PoolObj : public engine::Component {
public:
    static void describe(engine::TypeBuilder<PoolObj>& type);

    /// Upper limit on the objects made from this template; a template field.
    int maxNum = 0;
};
