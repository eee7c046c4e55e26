// Placed on a pooled template: how many objects its pool may create.
#pragma once

#include "engine/core/Component.h"

class PoolObj : public engine::Component {
public:
    /// Upper limit on the objects made from this template; a template field.
    int maxNum = 0;
};
