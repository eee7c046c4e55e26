// An animated figure of the cultivation scene whose pick-up animation can be triggered.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistryFwd.h"

class Farmer : public engine::Component {
public:
    static void describe(engine::TypeBuilder<Farmer>& type);

    /// The object's animation state machine, cached at creation (none: the figure stands still).
    engine::Ref<engine::Animator> animator;

    /// Sets the trigger "PickUp" when there is an animation state machine.
    void PlantTrees();

    void awake() override;
};
